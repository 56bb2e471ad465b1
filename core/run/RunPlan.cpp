#include "core/run/RunPlan.h"

#include "core/platform/FileName.h"
#include "core/platform/FileSystem.h"
#include "core/platform/LetterCase.h"
#include "core/platform/OpenFolder.h"
#include "core/run/DeleteCondition.h"
#include "core/run/FolderGrouping.h"
#include "core/run/NewName.h"
#include "core/run/RenameChains.h"
#include "core/run/TextStore.h"

#include <QHash>

#include <algorithm>
#include <climits>
#include <map>

namespace {

// An entry of a folder as the plan sees it: the result row it belongs to
// (-1 for an entry the run does not list; until the listed rows are
// collected, the place of its listed row) and whether it is a folder: one
// there already is known by its place among the names the folders had
// when listed (to read its contents). Eight bytes: the table holds a
// million.
struct Slot
{
    enum Folder : int { NotAFolder = -1, MadeByTheRun = -2 };

    int row = -1;
    int folder = NotAFolder;

    bool isFolder() const { return folder != NotAFolder; }
};
// The names in one folder. Each is the listed row's own name, a folder's
// from the plan, or a text of the plan's store: none takes room of its
// own on the heap.
using Names = QHash<QString, Slot>;

// NAME_MAX counts the bytes the name has on the disk.
bool tooLong(const QString &name)
{
    return fs::nameBytes(name).size() > NAME_MAX;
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
    Simulation(std::shared_ptr<const std::vector<SourceRow>> rows, const RunSettings &s, const QString &folder)
        : m_rows(*rows), m_s(s), m_folder(folder)
    {
        m_plan.entries.setRows(std::move(rows));
    }

    RunPlan run()
    {
        FileResult opened;
        m_ignoresCase = OpenFolder::open(m_folder, opened).ignoresCase();
        listTop();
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
        m_plan.failures.push_back({ownedCopy(name), why});
        if (r >= 0 && !m_problems.contains(r))
            m_problems.insert(r, why);
    }

    // The top folder's names: first every listed row's, each standing for
    // its row until the folder's listing marks it as there; then those of
    // the entries the rows do not have.
    void listTop()
    {
        m_states.assign(m_rows.size(), RowState::Missing);
        m_top.reserve(static_cast<qsizetype>(m_rows.size()));
        // A row the run leaves out is an entry like those it does not list.
        for (size_t i = 0; i < m_rows.size(); ++i) {
            if (m_s.rows.contains(i))
                m_top.insert(key(m_rows[i].name), {static_cast<int>(i), Slot::NotAFolder});
            else
                m_states[i] = RowState::LeftOut;
        }
        m_plan.read = fs::listNames(m_folder, [this](const QString &name, EntryKind kind) {
            auto there = m_top.find(key(name));
            const QString kept = there == m_top.end() || kind == EntryKind::Folder ? m_texts.keep(name) : QString();
            if (there == m_top.end())
                there = m_top.insert(key(kept), {-1, Slot::NotAFolder});
            else if (there->row >= 0)
                m_states[static_cast<size_t>(there->row)] = RowState::Present;
            if (kind == EntryKind::Folder) {
                there->folder = static_cast<int>(m_foldersOnDisk.size());
                m_foldersOnDisk.push_back(kept);
            }
        });
    }

    // What a folder of groups holds, its names kept in the store.
    void listInto(const QString &folder, Names &names)
    {
        fs::listNames(folder, [&](const QString &name, EntryKind) { names.insert(key(m_texts.keep(name)), {}); });
    }

    void collect()
    {
        for (size_t i = 0; i < m_rows.size(); ++i) {
            const SourceRow &row = m_rows[i];
            const QString &name = row.name;
            if (m_states[i] == RowState::LeftOut)
                continue;
            if (m_states[i] == RowState::Missing) {
                // Its name stands for it no more (unless another row of
                // the same name, found there, holds it).
                const auto there = m_top.constFind(key(name));
                if (there != m_top.cend() && there->row == static_cast<int>(i))
                    m_top.erase(there);
                m_plan.failures.push_back({name, QStringLiteral("「%1」がありません").arg(name)});
            } else if (m_s.deleteOn && meetsDeleteCondition(row, m_s.deleteField, m_s.deleteText, m_s.deleteRelation)) {
                m_states[i] = RowState::Deleted;
                m_top.remove(key(name));
            }
        }
        m_results.reserve(static_cast<size_t>(std::count(m_states.cbegin(), m_states.cend(), RowState::Present)));
        for (size_t i = 0; i < m_rows.size(); ++i) {
            if (m_states[i] == RowState::Present)
                m_results.push_back(resultRowOf(m_rows, static_cast<int>(i)));
        }
        m_moved.assign(m_results.size(), 0);
        m_meantFor.assign(m_results.size(), -1);
        for (size_t r = 0; r < m_results.size(); ++r)
            m_top.find(key(m_results[r].name))->row = static_cast<int>(r);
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
        RenameChains chains(static_cast<int>(items.size()), current, target, m_ignoresCase);
        for (RenameChains::Next next = chains.next(); next.action != RenameChains::Action::Done; next = chains.next()) {
            const int r = items[static_cast<size_t>(next.row)];
            ResultRow &row = resultRow(next.row);
            const QString current = row.name;
            if (next.action == RenameChains::Action::MoveAside) {
                const QString temporary = m_texts.keep(RenameChains::temporaryName());
                names.insert(key(temporary), names.take(key(current)));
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
            // A new name differing only by case from the entry's own is
            // no clash where the folder takes both for one entry.
            else if (key(newName) != key(current) && names.contains(key(newName))) {
                if (chains.waitForName(next.row, newName))
                    continue;
                const int holder = names.value(key(newName)).row;
                why = holder < 0 ? QStringLiteral("「%1」は残る項目の名前です").arg(newName)
                                 : QStringLiteral("「%1」はこの処理の別の項目「%2」と重なります")
                                       .arg(newName, oldNameOf(m_results[static_cast<size_t>(holder)]));
            }
            if (!why.isEmpty()) {
                fail(r, underOldName ? oldNameOf(row) : current, why);
                chains.failed(next.row);
                continue;
            }
            const QString kept = newName == current ? current : m_texts.keep(newName);
            names.insert(key(kept), names.take(key(current)));
            row.name = kept;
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
            const auto there = m_top.constFind(key(name));
            QString why;
            if (there == m_top.cend() && tooLong(name))
                why = tooLongReason(name);
            else if (there == m_top.cend())
                m_top.insert(key(name), {-1, Slot::MadeByTheRun});
            else if (!there->isFolder())
                why = QStringLiteral("フォルダ名「%1」はファイルかリンクの名前です").arg(name);
            else if (there->folder != Slot::MadeByTheRun)
                listInto(m_folder + QLatin1Char('/') + m_foldersOnDisk[static_cast<size_t>(there->folder)],
                         m_contents[static_cast<size_t>(k)]);
            if (why.isEmpty()) {
                m_ready[static_cast<size_t>(k)] = 1;
                ++m_plan.folders;
            } else {
                m_folderProblems[static_cast<size_t>(k)] = why;
                m_plan.failures.push_back({name, why});
            }
        }
    }

    // The names moved in never meet one another (they come from one
    // folder): whether one is free in its group folder depends only on
    // what the folder held before.
    void moveIntoFolders()
    {
        const QStringList &names = m_folders.names;
        const bool numberedInFolders = m_s.order == FolderOrder::NumberPerFolder;
        std::vector<std::pair<int, Slot>> movedIn; // numbered in their folders: taken in below
        for (size_t r = 0; r < m_results.size(); ++r) {
            const ResultRow &row = m_results[r];
            const int k = folderOfRow(m_folders, row, m_rows[static_cast<size_t>(row.source)], static_cast<int>(r), m_s);
            m_meantFor[r] = k;
            // An entry that is itself the folder of its group stays.
            if (k < 0 || !m_ready[static_cast<size_t>(k)] || row.name == names[k])
                continue;
            const QString &name = row.name;
            const auto folder = m_top.constFind(key(names[k]));
            const int index = static_cast<int>(r);
            if (folder == m_top.cend() || !folder->isFolder())
                fail(index, name, QStringLiteral("フォルダ「%1」がもうありません").arg(names[k]));
            else if (m_contents[static_cast<size_t>(k)].contains(key(name)))
                fail(index, name, QStringLiteral("フォルダ「%1」に「%2」が既にあります").arg(names[k], name));
            else {
                const Slot slot = m_top.take(key(name));
                if (numberedInFolders)
                    movedIn.emplace_back(index, slot);
                m_moved[r] = 1;
                m_movedInto[k].push_back(index);
            }
        }
        if (!numberedInFolders)
            return;
        // Numbered again in its folder, an entry needs the names of all the
        // folder holds: they go into its table once the top folder's has
        // let go of the room of those that left (a million names each).
        m_top.squeeze();
        for (const auto &[k, moved] : m_movedInto) {
            Names &inside = m_contents[static_cast<size_t>(k)];
            inside.reserve(inside.size() + static_cast<qsizetype>(moved.size()));
        }
        for (const auto &[r, slot] : movedIn)
            m_contents[static_cast<size_t>(m_meantFor[static_cast<size_t>(r)])].insert(
                key(m_results[static_cast<size_t>(r)].name), slot);
    }

    void renamePerFolder()
    {
        for (auto &[k, moved] : m_movedInto) {
            const QString &name = m_folders.names[k];
            const auto folder = m_top.constFind(key(name));
            if (folder == m_top.cend() || !folder->isFolder()) {
                for (int r : moved)
                    fail(r, m_results[static_cast<size_t>(r)].name,
                         QStringLiteral("フォルダ「%1」がもうありません").arg(name));
                continue;
            }
            renamePass(m_contents[static_cast<size_t>(k)], moved, false);
        }
    }

    // The plan's entries, in two rounds: the new names first, each let go
    // of as it is copied, then the rest, once the result rows have gone.
    void describe()
    {
        PlannedEntries &entries = m_plan.entries;
        std::vector<char> renamed(m_results.size(), 0);
        qsizetype characters = 0;
        for (size_t r = 0; r < m_results.size(); ++r) {
            const ResultRow &row = m_results[r];
            renamed[r] = row.name != oldNameOf(row);
            characters += renamed[r] ? row.name.size() : 0;
        }
        entries.reserveNewNames(m_rows.size(), characters);
        size_t r = 0;
        for (size_t i = 0; i < m_rows.size(); ++i) {
            if (m_states[i] != RowState::Present) {
                entries.addNewName({});
                continue;
            }
            QString &newName = m_results[r].name;
            entries.addNewName(renamed[r] ? QStringView(newName) : QStringView());
            newName = QString();
            ++r;
        }
        std::vector<ResultRow>().swap(m_results);

        entries.reserve(m_rows.size());
        entries.setFolderNames(m_folders.names);
        r = 0;
        for (size_t i = 0; i < m_rows.size(); ++i) {
            const QString &name = m_rows[i].name;
            if (m_states[i] == RowState::Deleted) {
                entries.add(-1, PlannedChange::Deleted);
                ++m_plan.deleted;
                continue;
            }
            if (m_states[i] == RowState::LeftOut) {
                entries.add(-1, PlannedChange::LeftOut);
                ++m_plan.leftOut;
                continue;
            }
            if (m_states[i] == RowState::Missing) {
                entries.add(-1, PlannedChange::Unchanged);
                entries.setProblem(QStringLiteral("「%1」がありません").arg(name));
                continue;
            }
            const bool moved = m_moved[r];
            const int meant = m_meantFor[r];
            entries.add(moved ? meant : -1,
                        renamed[r] ? (moved ? PlannedChange::RenamedAndMoved : PlannedChange::Renamed)
                                   : (moved ? PlannedChange::Moved : PlannedChange::Unchanged));
            m_plan.renamed += renamed[r] ? 1 : 0;
            m_plan.moved += moved ? 1 : 0;
            const auto problem = m_problems.constFind(static_cast<int>(r));
            if (problem != m_problems.cend())
                entries.setProblem(*problem);
            else if (meant >= 0 && !m_folderProblems[static_cast<size_t>(meant)].isEmpty())
                entries.setProblem(m_folderProblems[static_cast<size_t>(meant)]);
            ++r;
        }
    }

    const std::vector<SourceRow> &m_rows;
    const RunSettings &m_s;
    const QString m_folder;
    RunPlan m_plan;

    // Texts of the tables and result rows below: it goes after them.
    TextStore m_texts;
    // The key of a name in the tables: folded where the folder takes names
    // that differ only by case for one entry.
    QString key(const QString &name) const { return fs::nameKey(name, m_ignoresCase); }

    bool m_ignoresCase = false;
    Names m_top;
    std::vector<QString> m_foldersOnDisk; // the names its own folders had when listed
    std::vector<RowState> m_states;
    std::vector<ResultRow> m_results;
    // By result row, for the rows that have one: a million empty texts
    // would take 24 MB.
    QHash<int, QString> m_problems;
    FolderPlan m_folders;
    std::vector<char> m_ready;
    std::vector<QString> m_folderProblems;
    std::vector<Names> m_contents;       // what each group folder holds
    std::map<int, std::vector<int>> m_movedInto; // result rows moved into each folder, in order
    std::vector<char> m_moved;           // whether each result row was moved into its folder
    std::vector<int> m_meantFor;         // the folder each result row was meant for, or -1
};

} // namespace

PlannedEntry PlannedEntries::operator[](size_t entry) const
{
    PlannedEntry planned;
    planned.name = (*m_rows)[entry].name;
    const QStringView newName = m_newNames[entry];
    planned.newName = newName.isEmpty() ? planned.name : newName.toString();
    const Fate &fate = m_fates[entry];
    if (fate.folder >= 0)
        planned.folder = m_folderNames[fate.folder];
    planned.change = fate.change;
    const auto problem = std::lower_bound(m_problems.cbegin(), m_problems.cend(), entry,
                                          [](const auto &problem, size_t entry) { return problem.first < entry; });
    if (problem != m_problems.cend() && problem->first == entry)
        planned.problem = problem->second;
    return planned;
}

void PlannedEntries::reserveNewNames(size_t entries, qsizetype newNameCharacters)
{
    m_newNames.reserve(entries, newNameCharacters);
}

void PlannedEntries::addNewName(QStringView newName)
{
    m_newNames.append(newName);
}

void PlannedEntries::reserve(size_t entries)
{
    m_fates.reserve(entries);
}

void PlannedEntries::add(int folder, PlannedChange change)
{
    m_fates.push_back({folder, change});
}

void PlannedEntries::setProblem(const QString &problem)
{
    m_problems.emplace_back(m_fates.size() - 1, problem);
}

RunPlan planRun(std::shared_ptr<const std::vector<SourceRow>> rows, const RunSettings &settings,
                const QString &folder)
{
    return Simulation(std::move(rows), settings, folder).run();
}
