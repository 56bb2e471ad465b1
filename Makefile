# Quillet: `make run` builds and starts the program, `make test` builds and runs every test.
# Both install what is missing on a Debian 12 machine first. `make bench` measures Quillet
# beside a bare program and its peers (perl rename and mmv, installed for it).

BUILD ?= build
JOBS  ?= 2

.PHONY: run test bench build deps clean

deps:
	@tools/install-deps.sh

$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j$(JOBS)

run: build
	$(BUILD)/quillet

test: build
	QT_QPA_PLATFORM=offscreen ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS)

bench: build
	@tools/install-deps.sh rename mmv
	QT_QPA_PLATFORM=offscreen $(BUILD)/quillet_bench

clean:
	rm -rf $(BUILD)
