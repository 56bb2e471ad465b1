# Quillet: `make` builds the program and its tests with what is installed. `make run` builds and
# starts the program (the program alone), `make test` builds and runs every test; both install
# what is missing on a Debian 12 machine first. `make install` builds the program alone in a
# folder of its own and installs it under PREFIX. `make bench` measures Quillet
# beside a bare program and its peers (perl rename and mmv, installed for it). `make
# test-sanitize` builds every test with AddressSanitizer and UndefinedBehaviorSanitizer and runs
# them.

BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
INSTALL_BUILD ?= build-install
PREFIX ?= /usr/local
JOBS  ?= 2
SANITIZERS = -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer

.PHONY: run test test-sanitize test-random bench build install deps clean

build: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j$(JOBS)

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release

deps:
	@tools/install-deps.sh

# The set-up runs before the build, also under make -j. Only the program is built: the tests
# wait for `make test`.
run: deps
	@$(MAKE) --no-print-directory $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j$(JOBS) --target quillet
	$(BUILD)/quillet

# Its own build folder, without the tests: reusing $(BUILD) with the tests switched off would
# leave the old test programs registered there for `make test`.
install:
	cmake -S . -B $(INSTALL_BUILD) -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DCMAKE_INSTALL_PREFIX=$(PREFIX)
	cmake --build $(INSTALL_BUILD) -j$(JOBS)
	cmake --install $(INSTALL_BUILD)

test: deps
	@$(MAKE) --no-print-directory build
	QT_QPA_PLATFORM=offscreen ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS)

test-sanitize: deps
	cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		"-DCMAKE_CXX_FLAGS=$(SANITIZERS)" "-DCMAKE_EXE_LINKER_FLAGS=$(SANITIZERS)"
	cmake --build $(SANITIZE_BUILD) -j$(JOBS)
	QT_QPA_PLATFORM=offscreen \
		ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
		LSAN_OPTIONS=suppressions=$(CURDIR)/tools/lsan.supp:print_suppressions=0 \
		UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		ctest --test-dir $(SANITIZE_BUILD) --output-on-failure -j$(JOBS)

# A longer randomized run: `make test-random SEEDS=2000 FIRST_SEED=1` prints every failing seed.
SEEDS ?= 1000
FIRST_SEED ?= 1
test-random: deps
	@$(MAKE) --no-print-directory build
	QT_QPA_PLATFORM=offscreen QTEST_FUNCTION_TIMEOUT=86400000 \
		QUILLET_SEEDS=$(SEEDS) QUILLET_FIRST_SEED=$(FIRST_SEED) $(BUILD)/test_random_runs

# On a screen the window fits, as the tests have it (the offscreen platform's
# own 800 x 800 screen would make the window scroll).
bench: deps
	@tools/install-deps.sh rename mmv
	@$(MAKE) --no-print-directory build
	QT_QPA_PLATFORM=offscreen:configfile=$(CURDIR)/tests/screens/1920x1080.json $(BUILD)/quillet_bench --card=10000 $(SIZES)

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(INSTALL_BUILD)
