#include "core/run/RunPlan.h"

#include "core/platform/FileSystem.h"
#include "core/run/DeleteCondition.h"
#include "core/run/FolderGrouping.h"
#include "core/run/NewName.h"
#include "core/run/RenameChains.h"

#include <QFile>
#include <QHash>

#include <climits>
#include <map>

namespace {

// An entry of a folder as the plan sees it: its kind, the result row it
// belongs to (-1 for an entry the run does not list) and, for a folder
// already there, its name on the disk now (to read its contents).
struct Slot
{
    EntryKind kind = EntryKind::File;
    int row = -1;
    QString onDisk;
};
using Names = QHash<QString, Slot>;

Names namesIn(const QString &folder, FileResult *read = nullptr)
{
    std::vector<NamedEntry> listed;
    const FileResult result = fs::listNames(folder, listed);
    if (read)
        *read = result;
    Names names;
    names.reserve(static_cast<qsizetype>(listed.size()));
    for (NamedEntry &entry : listed)
        names.insert(entry.name, {entry.kind, -1, entry.kind == EntryKind::Folder ? entry.name : QString()});
    return names;
}

bool tooLong(const QString &name)
{
    return QFile::encodeName(name).size() > NAME_MAX;
}

QString notAllowed(const QString &name)
{
    return QStringLiteral("「%1」はファイル名に使えません").arg(name);
}

QString tooLongReason(const QString &name)
{
    return QStringLiteral("「%1」は長すぎる名前です").arg(name);
}

class Simulation
{
public:
    Simulation(const std::vector<SourceRow> &rows, const RunSettings &s, const QString &folder)
        : m_rows(rows), m_s(s), m_folder(folder)
    {
    }

    RunPlan run()
    {
        m_top = namesIn(m_folder, &m_plan.read);
        collect();
        std::vector<int> all(m_results.size());
        for (size_t r = 0; r < all.size(); ++r)
            all[r] = static_cast<int>(r);
        renamePass(m_top, all, true);
        if (m_s.makeFolders) {
            m_folders = planFolders(m_results, m_rows, m_s);
            makeFolders();
            moveIntoFolders();
            if (m_s.order == FolderOrder::NumberPerFolder)
                renamePerFolder();
        }
        // What the folders hold is worked out: their tables go before the
        // plan's own is made (a million names each).
        m_top = Names();
        m_contents.clear();
        describe();
        return std::move(m_plan);
    }

private:
    const QString &oldNameOf(const ResultRow &row) const
    {
        return m_rows[static_cast<size_t>(row.source)].name;
    }

    void fail(int r, const QString &name, const QString &why)
    {
        m_plan.failures.push_back({name, why});
        if (r >= 0 && m_problems[static_cast<size_t>(r)].isEmpty())
            m_problems[static_cast<size_t>(r)] = why;
    }

    void collect()
    {
        m_states.assign(m_rows.size(), RowState::Present);
        for (size_t i = 0; i < m_rows.size(); ++i) {
            const SourceRow &row = m_rows[i];
            const QString &name = row.name;
            if (!m_top.contains(name)) {
                m_states[i] = RowState::Missing;
                m_plan.failures.push_back({name, QStringLiteral("「%1」がありません").arg(name)});
            } else if (m_s.deleteOn && meetsDeleteCondition(row, m_s.deleteField, m_s.deleteText, m_s.deleteRelation)) {
                m_states[i] = RowState::Deleted;
                m_top.remove(name);
            }
        }
        for (size_t i = 0; i < m_rows.size(); ++i) {
            if (m_states[i] == RowState::Present)
                m_results.push_back(resultRowOf(m_rows, static_cast<int>(i)));
        }
        m_problems.assign(m_results.size(), QString());
        m_movedTo.assign(m_results.size(), -1);
        m_meantFor.assign(m_results.size(), -1);
        for (size_t r = 0; r < m_results.size(); ++r)
            m_top[m_results[r].name].row = static_cast<int>(r);
    }

    // The renames of `items` (result rows) among `names`, numbered from
    // the start in that order, as the run does them.
    void renamePass(Names &names, const std::vector<int> &items, bool underOldName)
    {
        const auto resultRow = [&](int i) -> ResultRow & {
            return m_results[static_cast<size_t>(items[static_cast<size_t>(i)])];
        };
        const auto target = [&](int i) {
            return composeNewName(m_s, oldNameOf(resultRow(i)), m_s.start + i);
        };
        const auto current = [&](int i) { return resultRow(i).name; };
        RenameChains chains(static_cast<int>(items.size()), current, target);
        for (RenameChains::Next next = chains.next(); next.action != RenameChains::Action::Done; next = chains.next()) {
            const int r = items[static_cast<size_t>(next.row)];
            ResultRow &row = resultRow(next.row);
            const QString current = row.name;
            if (next.action == RenameChains::Action::MoveAside) {
                const QString temporary = RenameChains::temporaryName();
                names.insert(temporary, names.take(current));
                row.name = temporary;
                chains.movedAside(next.row, current, temporary);
                continue;
            }
            const QString newName = target(next.row);
            QString why;
            if (!isOneComponent(newName))
                why = notAllowed(newName);
            else if (newName != current && tooLong(newName))
                why = tooLongReason(newName);
            else if (newName != current && names.contains(newName)) {
                if (chains.waitForName(next.row, newName))
                    continue;
                const int holder = names.value(newName).row;
                why = holder < 0 ? QStringLiteral("「%1」は残る項目の名前です").arg(newName)
                                 : QStringLiteral("「%1」はこの処理の別の項目「%2」と重なります")
                                       .arg(newName, oldNameOf(m_results[static_cast<size_t>(holder)]));
            }
            if (!why.isEmpty()) {
                fail(r, underOldName ? oldNameOf(row) : current, why);
                chains.failed(next.row);
                continue;
            }
            names.insert(newName, names.take(current));
            row.name = newName;
            chains.renamed(next.row, current);
        }
    }

    void makeFolders()
    {
        const QStringList &names = m_folders.names;
        m_contents.assign(static_cast<size_t>(names.size()), {});
        m_ready.assign(static_cast<size_t>(names.size()), 0);
        m_folderProblems.assign(static_cast<size_t>(names.size()), QString());
        for (int k = 0; k < names.size(); ++k) {
            const QString &name = names[k];
            if (name.isEmpty())
                continue;
            const auto there = m_top.constFind(name);
            QString why;
            if (there == m_top.cend() && tooLong(name))
                why = tooLongReason(name);
            else if (there == m_top.cend())
                m_top.insert(name, {EntryKind::Folder, -1, QString()});
            else if (there->kind != EntryKind::Folder)
                why = QStringLiteral("フォルダ名「%1」はファイルかリンクの名前です").arg(name);
            else if (!there->onDisk.isEmpty())
                m_contents[static_cast<size_t>(k)] = namesIn(m_folder + QLatin1Char('/') + there->onDisk);
            if (why.isEmpty()) {
                m_ready[static_cast<size_t>(k)] = 1;
                ++m_plan.folders;
            } else {
                m_folderProblems[static_cast<size_t>(k)] = why;
                m_plan.failures.push_back({name, why});
            }
        }
    }

    void moveIntoFolders()
    {
        const QStringList &names = m_folders.names;
        for (size_t r = 0; r < m_results.size(); ++r) {
            const ResultRow &row = m_results[r];
            const int k = folderOfRow(m_folders, row, m_rows[static_cast<size_t>(row.source)], static_cast<int>(r), m_s);
            m_meantFor[r] = k;
            // An entry that is itself the folder of its group stays.
            if (k < 0 || !m_ready[static_cast<size_t>(k)] || row.name == names[k])
                continue;
            const QString &name = row.name;
            const auto folder = m_top.constFind(names[k]);
            Names &inside = m_contents[static_cast<size_t>(k)];
            const int index = static_cast<int>(r);
            if (folder == m_top.cend() || folder->kind != EntryKind::Folder)
                fail(index, name, QStringLiteral("フォルダ「%1」がもうありません").arg(names[k]));
            else if (inside.contains(name))
                fail(index, name, QStringLiteral("フォルダ「%1」に「%2」が既にあります").arg(names[k], name));
            else {
                inside.insert(name, m_top.take(name));
                m_movedTo[r] = k;
                m_movedInto[k].push_back(static_cast<int>(r));
            }
        }
    }

    void renamePerFolder()
    {
        for (auto &[k, moved] : m_movedInto) {
            const QString &name = m_folders.names[k];
            const auto folder = m_top.constFind(name);
            if (folder == m_top.cend() || folder->kind != EntryKind::Folder) {
                for (int r : moved)
                    fail(r, m_results[static_cast<size_t>(r)].name,
                         QStringLiteral("フォルダ「%1」がもうありません").arg(name));
                continue;
            }
            renamePass(m_contents[static_cast<size_t>(k)], moved, false);
        }
    }

    void describe()
    {
        m_plan.entries.reserve(m_rows.size());
        size_t r = 0;
        for (size_t i = 0; i < m_rows.size(); ++i) {
            PlannedEntry entry;
            entry.name = m_rows[i].name;
            entry.newName = entry.name;
            if (m_states[i] == RowState::Deleted) {
                entry.change = PlannedChange::Deleted;
                ++m_plan.deleted;
            } else if (m_states[i] == RowState::Missing) {
                entry.problem = QStringLiteral("「%1」がありません").arg(entry.name);
            } else {
                const ResultRow &row = m_results[r];
                entry.newName = row.name;
                const int k = m_movedTo[r];
                const bool renamed = entry.newName != entry.name;
                if (k >= 0)
                    entry.folder = m_folders.names[k];
                entry.change = renamed ? (k >= 0 ? PlannedChange::RenamedAndMoved : PlannedChange::Renamed)
                                       : (k >= 0 ? PlannedChange::Moved : PlannedChange::Unchanged);
                m_plan.renamed += renamed ? 1 : 0;
                m_plan.moved += k >= 0 ? 1 : 0;
                entry.problem = m_problems[r];
                const int meant = m_meantFor[r];
                if (entry.problem.isEmpty() && meant >= 0)
                    entry.problem = m_folderProblems[static_cast<size_t>(meant)];
                ++r;
            }
            m_plan.entries.push_back(std::move(entry));
        }
    }

    const std::vector<SourceRow> &m_rows;
    const RunSettings &m_s;
    const QString m_folder;
    RunPlan m_plan;

    Names m_top;
    std::vector<RowState> m_states;
    std::vector<ResultRow> m_results;
    std::vector<QString> m_problems; // by result row
    FolderPlan m_folders;
    std::vector<char> m_ready;
    std::vector<QString> m_folderProblems;
    std::vector<Names> m_contents;       // what each group folder holds
    std::map<int, std::vector<int>> m_movedInto; // result rows moved into each folder, in order
    std::vector<int> m_movedTo;          // the folder each result row was moved into, or -1
    std::vector<int> m_meantFor;         // the folder each result row was meant for, or -1
};

} // namespace

RunPlan planRun(const std::vector<SourceRow> &rows, const RunSettings &settings, const QString &folder)
{
    return Simulation(rows, settings, folder).run();
}
