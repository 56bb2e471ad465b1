#include "gui/app/OpenFileCheck.h"

#include "gui/app/StandardError.h"
#include "core/platform/OpenFileLimit.h"
#include "core/platform/NumberFormat.h"

#include <cstdint>

namespace {

// Measured: the window, its threads and a run with the tree read after it
// hold up to 15 files at once on the offscreen platform; on a desktop the
// display connection, the input method and the accessibility bus come on
// top. 64 leaves room for those several times over.
constexpr std::uint64_t filesTheWindowNeeds = 64;

} // namespace

bool enoughOpenFilesForTheWindow()
{
    const fs::OpenFileLimit limit = fs::raiseOpenFileLimit();
    if (limit.files >= filesTheWindowNeeds)
        return true;
    QString message = QStringLiteral("同時に開けるファイルの数が %1 までに制限されているため起動できません。%2 以上にしてください（ulimit -n）。")
                          .arg(numberText(limit.files), numberText(filesTheWindowNeeds));
    if (!limit.raised.ok)
        message += QStringLiteral("（上限を上げられませんでした：%1）").arg(limit.raised.reason);
    printError(message);
    return false;
}
