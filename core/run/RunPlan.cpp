#include "core/run/RunPlan.h"

#include "core/job/NameParts.h"
#include "core/platform/FileName.h"
#include "core/platform/FileSystem.h"
#include "core/platform/LetterCase.h"
#include "core/platform/OpenFolder.h"
#include "core/run/DeleteCondition.h"
#include "core/run/FolderGrouping.h"
#include "core/run/NewName.h"
#include "core/run/RenameChains.h"
#include "core/run/RowsByHash.h"
#include "core/run/TextStore.h"

#include <QHash>

#include <algorithm>
#include <climits>
#include <map>
#include <optional>

namespace {

// An entry of a folder as a rename pass or a group folder sees it: the
// result row it belongs to (-1 for an entry the run does not list) and
// whether it is a folder there already, by its place among the names the
// folders had when listed (to read its contents). Eight bytes: a group
// folder may hold a million.
struct Slot
{
    enum Folder : int { NotAFolder = -1, MadeByTheRun = -2 };

    int row = -1;
    int folder = NotAFolder;

    bool isFolder() const { return folder != NotAFolder; }
};
// The names in one folder. Each is a listed row's own name, a folder's
// from the plan, or a text of the plan's store: none takes room of its
// own on the heap.
using Names = QHash<QString, Slot>;

// A name of the top folder as its table keys it: the characters stay where
// they are (a listed row's name, or a text of the plan's store), and the
// hash is kept, so that a look-up in a table of a million names reads
// another name's characters only when the hashes match. Sixteen bytes.
struct TopKey
{
    const QChar *characters;
    qint32 size;
    quint32 hash;

    explicit TopKey(QStringView name)
        : characters(name.data()), size(static_cast<qint32>(name.size())), hash(static_cast<quint32>(qHash(name)))
    {
    }
    QStringView name() const { return {characters, size}; }
};

bool operator==(const TopKey &a, const TopKey &b)
{
    return a.hash == b.hash && a.name() == b.name();
}

size_t qHash(const TopKey &key, size_t seed)
{
    return key.hash ^ seed;
}

// What the top folder's table knows of a name: which entry the run does
// not list has it, and which result row is to get it. The rows' own names
// are kept apart, by their hashes: they are there from the start, and a
// row that settles its rename lets its name go by a mark, not a look-up.
struct TopName
{
    // Who has the name: a listed row (its place in the list), nobody, or
    // an entry the run does not list (its place among those, counted down
    // from UnlistedBase). The table holds only the last two.
    enum Holder : int { Nobody = -1, UnlistedBase = -2 };
    // The result row that is to get it, nobody, or more than one.
    enum Wanted : int { NotWanted = -1, WantedBySeveral = -2 };

    int holder = Nobody;
    int wantedBy = NotWanted;
};

// NAME_MAX counts the bytes the name has on the disk, at most three a
// UTF-16 unit: a short name needs no counting.
bool tooLong(const QString &name)
{
    return name.size() > NAME_MAX / 3 && fs::nameBytes(name).size() > NAME_MAX;
}

QString notAllowed(const QString &name)
{
    return QStringLiteral("「%1」はファイル名に使えません").arg(name);
}

QString tooLongReason(const QString &name)
{
    return QStringLiteral("「%1」は長すぎる名前です").arg(name);
}

QString folderGoneReason(const QString &folder)
{
    return QStringLiteral("フォルダ「%1」がもうありません").arg(folder);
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
        renameInTop();
        // The rows' old names are asked for no more.
        m_rowsByName = RowsByHash();
        std::vector<char>().swap(m_nameGone);
        if (m_s.makeFolders) {
            planFolderOfEachRow();
            makeFolders();
        }
        // What the top folder holds is known: its tables go before the
        // moves (a million names each).
        m_top = QHash<TopKey, TopName>();
        m_renamedInTop = Names();
        std::vector<char>().swap(m_inTheChains);
        if (m_s.makeFolders) {
            moveIntoFolders();
            if (m_s.order == FolderOrder::NumberPerFolder)
                renamePerFolder();
        }
        m_contents.clear();
        describe();
        return std::move(m_plan);
    }

private:
    // How a rename pass numbers its rows and names their failures: in the
    // top folder by result row and under the old name; in a group folder by
    // place there and under the name the row has there.
    enum class Pass { Top, InFolder };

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

    // The key of a name in the tables: folded where the folder takes names
    // that differ only by case for one entry.
    QString key(const QString &name) const { return fs::nameKey(name, m_ignoresCase); }
    // The key of a name that stays as long as the top folder's table: a
    // folded key is kept in the store.
    TopKey lastingKey(const QString &lastingName)
    {
        return TopKey(m_ignoresCase ? m_texts.keep(key(lastingName)) : lastingName);
    }
    QHash<TopKey, TopName>::iterator findInTop(const QString &name)
    {
        const QString k = key(name);
        return m_top.find(TopKey(k));
    }

    static bool isUnlisted(int holder) { return holder <= TopName::UnlistedBase; }
    int folderOfHolder(int holder) const
    {
        if (isUnlisted(holder))
            return m_unlistedFolders[static_cast<size_t>(TopName::UnlistedBase - holder)];
        return m_rowFolders.value(holder, Slot::NotAFolder);
    }

    // The row that holds the top folder's name `k` before the renames, if
    // any: the last row of the run with that key (each took it from the
    // one before), until its name goes.
    int rowHolding(const TopKey &k) const
    {
        int holder = TopName::Nobody;
        m_rowsByName.forEachRow(k.hash, [&](int row) {
            const QString &name = m_rows[static_cast<size_t>(row)].name;
            if (row > holder && (m_ignoresCase ? key(name) == k.name() : name == k.name()))
                holder = row;
        });
        return holder >= 0 && !m_nameGone[static_cast<size_t>(holder)] ? holder : TopName::Nobody;
    }
    // Who has the top folder's name `k` before the renames: a row, an
    // entry the run does not list (`inTable` says which), or nobody.
    int holderOf(const TopKey &k, const TopName &inTable) const
    {
        const int row = rowHolding(k);
        return row != TopName::Nobody ? row : inTable.holder;
    }

    // The top folder's names: every listed row's, each standing for its
    // row until the folder's listing marks it as there, kept by their
    // hashes; then those of the entries the rows do not have, in the table.
    void listTop()
    {
        m_states.assign(m_rows.size(), RowState::Missing);
        m_nameGone.assign(m_rows.size(), 0);
        m_top.reserve(static_cast<qsizetype>(m_rows.size()));
        m_rowsByName = RowsByHash(m_rows.size());
        // A row the run leaves out is an entry like those it does not list.
        for (size_t i = 0; i < m_rows.size(); ++i) {
            if (m_s.rows.contains(i))
                m_rowsByName.insert(TopKey(key(m_rows[i].name)).hash, static_cast<int>(i));
            else
                m_states[i] = RowState::LeftOut;
        }
        std::vector<ListedName> batch;
        batch.reserve(listedBatchSize);
        m_plan.read = fs::listNames(m_folder, [&](const QString &name, EntryKind kind) {
            batch.emplace_back(name, kind);
            if (batch.size() == listedBatchSize) {
                takeListed(batch);
                batch.clear();
            }
        });
        takeListed(batch);
    }

    // An entry of the top folder as listed, and what finding its row needs.
    struct ListedName
    {
        ListedName(const QString &name, EntryKind kind) : name(name), kind(kind) {}

        QString name;
        EntryKind kind;
        QString key;
        quint32 hash = 0;
        int row = -1; // the first row whose name has the hash, or -1
    };
    static constexpr size_t listedBatchSize = 64;

    // The listed entries, in the folder's order, which is not the rows':
    // each round asks for what the next reads, for the whole batch, so that
    // its misses of the cache overlap.
    void takeListed(std::vector<ListedName> &batch)
    {
        for (ListedName &listed : batch) {
            listed.key = key(listed.name);
            listed.hash = TopKey(listed.key).hash;
            m_rowsByName.prefetch(listed.hash);
        }
        for (ListedName &listed : batch) {
            listed.row = m_rowsByName.firstRow(listed.hash);
            if (listed.row >= 0)
                __builtin_prefetch(&m_rows[static_cast<size_t>(listed.row)]);
        }
        for (const ListedName &listed : batch) {
            if (listed.row >= 0)
                __builtin_prefetch(m_rows[static_cast<size_t>(listed.row)].name.constData());
        }
        for (const ListedName &listed : batch)
            takeListed(listed);
    }

    void takeListed(const ListedName &listed)
    {
        const TopKey k(listed.key);
        const int holder = rowHolding(k);
        const bool folder = listed.kind == EntryKind::Folder;
        if (holder >= 0) {
            m_states[static_cast<size_t>(holder)] = RowState::Present;
            if (folder)
                m_rowFolders.insert(holder, static_cast<int>(m_foldersOnDisk.size()));
        } else if (!m_top.contains(k)) {
            const int unlisted = TopName::UnlistedBase - static_cast<int>(m_unlistedFolders.size());
            m_top.insert(lastingKey(m_texts.keep(listed.name)), {unlisted, TopName::NotWanted});
            m_unlistedFolders.push_back(folder ? static_cast<int>(m_foldersOnDisk.size()) : Slot::NotAFolder);
        }
        if (folder)
            m_foldersOnDisk.push_back(m_texts.keep(listed.name));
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
                if (rowHolding(TopKey(key(name))) == static_cast<int>(i))
                    m_nameGone[i] = 1;
                m_plan.failures.push_back({name, QStringLiteral("「%1」がありません").arg(name)});
            } else if (m_s.deleteOn && meetsDeleteCondition(row, m_s.deleteField, m_s.deleteText, m_s.deleteRelation)) {
                m_states[i] = RowState::Deleted;
                // Found there, it held its name.
                m_nameGone[i] = 1;
            }
        }
        m_results.reserve(static_cast<size_t>(std::count(m_states.cbegin(), m_states.cend(), RowState::Present)));
        for (size_t i = 0; i < m_rows.size(); ++i) {
            if (m_states[i] == RowState::Present)
                m_results.push_back(resultRowOf(m_rows, static_cast<int>(i)));
        }
        m_moved.assign(m_results.size(), 0);
        m_meantFor.assign(m_results.size(), -1);
    }

    // The renames in the top folder. A row whose new name is allowed, is
    // no other row's, and is no name there but its own gets it whatever the
    // others do, and frees a name no other row wants: its rename is settled
    // in one look-up. The chains decide the others (those rows, and the
    // rows holding names they want), in the order the run tries them: the
    // settled rows between them change nothing the chains look at.
    void renameInTop()
    {
        m_inTheChains.assign(m_rows.size(), 0);
        const auto toTheChains = [this](int source) { m_inTheChains[static_cast<size_t>(source)] = 1; };
        for (size_t r = 0; r < m_results.size(); ++r) {
            ResultRow &row = m_results[r];
            // Until the chains take a row back, it holds its new name.
            const QString &current = oldNameOf(row);
            const QString newName = composeNewName(m_s, current, m_s.start + static_cast<std::int64_t>(r));
            row.name = newName == current ? current : m_texts.keep(newName);
            if (!isOneComponent(row.name) || (row.name != current && tooLong(row.name))) {
                toTheChains(row.source);
                continue;
            }
            const TopKey k = lastingKey(row.name);
            TopName &name = m_top[k];
            const int holder = holderOf(k, name);
            if (name.wantedBy == TopName::NotWanted) {
                name.wantedBy = static_cast<int>(r);
            } else {
                if (name.wantedBy >= 0)
                    toTheChains(m_results[static_cast<size_t>(name.wantedBy)].source);
                name.wantedBy = TopName::WantedBySeveral;
                toTheChains(row.source);
            }
            if (holder != TopName::Nobody && holder != row.source) {
                toTheChains(row.source);
                if (holder >= 0)
                    toTheChains(holder);
            }
            // Free now, its new name is its own: it moves away from its old
            // one before any later row tries that. No row before wanted
            // that name (else both would be in the chains).
            if (!m_inTheChains[static_cast<size_t>(row.source)] && key(row.name) != key(current))
                m_nameGone[static_cast<size_t>(row.source)] = 1;
        }
        std::vector<int> chained;
        for (size_t r = 0; r < m_results.size(); ++r) {
            if (m_inTheChains[static_cast<size_t>(m_results[r].source)])
                chained.push_back(static_cast<int>(r));
        }
        if (chained.empty())
            return;
        // The names those renames meet: their rows' own, and those of the
        // entries that stay holding one of their new names.
        Names &names = m_renamedInTop;
        for (const int r : chained) {
            ResultRow &row = m_results[static_cast<size_t>(r)];
            const auto wanted = findInTop(row.name);
            if (wanted != m_top.end() && isUnlisted(wanted->holder))
                names.insert(key(row.name), {-1, folderOfHolder(wanted->holder)});
            row.name = oldNameOf(row);
            names.insert(key(row.name), {r, folderOfHolder(row.source)});
        }
        renamePass(names, chained, Pass::Top);
    }

    // The top folder's entry `name` once the renames are done, if any.
    std::optional<Slot> topEntry(const QString &name)
    {
        const QString k = key(name);
        const auto chained = m_renamedInTop.constFind(k);
        if (chained != m_renamedInTop.cend())
            return *chained;
        const auto there = m_top.constFind(TopKey(k));
        if (there == m_top.cend())
            return std::nullopt;
        if (there->wantedBy >= 0) {
            const int source = m_results[static_cast<size_t>(there->wantedBy)].source;
            if (!m_inTheChains[static_cast<size_t>(source)])
                return Slot{there->wantedBy, folderOfHolder(source)};
        }
        if (isUnlisted(there->holder))
            return Slot{-1, folderOfHolder(there->holder)};
        return std::nullopt;
    }

    // The renames of `items` (result rows) among `names`, as the run does
    // them.
    void renamePass(Names &names, const std::vector<int> &items, Pass pass)
    {
        const auto resultRow = [&](int i) -> ResultRow & {
            return m_results[static_cast<size_t>(items[static_cast<size_t>(i)])];
        };
        const auto target = [&](int i) {
            const int place = pass == Pass::Top ? items[static_cast<size_t>(i)] : i;
            return composeNewName(m_s, oldNameOf(resultRow(i)), m_s.start + place);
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
                fail(r, pass == Pass::Top ? oldNameOf(row) : current, why);
                chains.failed(next.row);
                continue;
            }
            const QString kept = newName == current ? current : m_texts.keep(newName);
            names.insert(key(kept), names.take(key(current)));
            row.name = kept;
            chains.renamed(next.row, current);
        }
    }

    // The folder each result row is meant for, and the plan of folders.
    // Grouped by extension or by date, the rows sharing one share their
    // folder: it is worked out once for each, and the plan is made from the
    // last row of each, which is what places a folder and spells its name.
    void planFolderOfEachRow()
    {
        const auto folderOf = [this](size_t r) {
            const ResultRow &row = m_results[r];
            return folderOfRow(m_folders, row, m_rows[static_cast<size_t>(row.source)], static_cast<int>(r), m_s);
        };
        const bool byExtension = m_s.grouping == Grouping::Extension;
        if (!byExtension && m_s.grouping != Grouping::CreationDate) {
            m_folders = planFolders(m_results, m_rows, m_s);
            for (size_t r = 0; r < m_results.size(); ++r)
                m_meantFor[r] = folderOf(r);
            return;
        }
        QHash<QStringView, int> extensions;
        QHash<std::int32_t, int> days;
        std::vector<int> lastRowOf; // by extension or day, in the order first met
        const auto kindOf = [&lastRowOf](auto &known, const auto &key) {
            const auto found = known.constFind(key);
            if (found != known.cend())
                return *found;
            const int next = static_cast<int>(lastRowOf.size());
            known.insert(key, next);
            lastRowOf.push_back(0);
            return next;
        };
        for (size_t r = 0; r < m_results.size(); ++r) {
            const SourceRow &source = m_rows[static_cast<size_t>(m_results[r].source)];
            const int kind = byExtension ? kindOf(extensions, extensionView(source.name)) : kindOf(days, source.createdDay);
            lastRowOf[static_cast<size_t>(kind)] = static_cast<int>(r);
            m_meantFor[r] = kind;
        }
        std::vector<int> lastRows = lastRowOf;
        std::sort(lastRows.begin(), lastRows.end());
        std::vector<ResultRow> lasts;
        lasts.reserve(lastRows.size());
        for (const int r : lastRows)
            lasts.push_back(m_results[static_cast<size_t>(r)]);
        m_folders = planFolders(lasts, m_rows, m_s);
        std::vector<int> folderOfKind(lastRowOf.size());
        for (size_t kind = 0; kind < lastRowOf.size(); ++kind)
            folderOfKind[kind] = folderOf(static_cast<size_t>(lastRowOf[kind]));
        for (int &meant : m_meantFor)
            meant = folderOfKind[static_cast<size_t>(meant)];
    }

    void makeFolders()
    {
        const QStringList &names = m_folders.names;
        m_contents.assign(static_cast<size_t>(names.size()), {});
        m_ready.assign(static_cast<size_t>(names.size()), 0);
        m_gone.assign(static_cast<size_t>(names.size()), 0);
        m_folderProblems.assign(static_cast<size_t>(names.size()), QString());
        for (int k = 0; k < names.size(); ++k) {
            const QString &name = names[k];
            if (name.isEmpty())
                continue;
            const std::optional<Slot> there = topEntry(name);
            QString why;
            if (!there && tooLong(name))
                why = tooLongReason(name);
            else if (there && !there->isFolder())
                why = QStringLiteral("フォルダ名「%1」はファイルかリンクの名前です").arg(name);
            else if (there)
                listInto(m_folder + QLatin1Char('/') + m_foldersOnDisk[static_cast<size_t>(there->folder)],
                         m_contents[static_cast<size_t>(k)]);
            if (there && there->row >= 0)
                m_folderHeldBy.insert(there->row, k);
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
    // what the folder held before. A folder there already is gone for the
    // rows after its own entry has moved into another.
    void moveIntoFolders()
    {
        const QStringList &names = m_folders.names;
        const bool numberedInFolders = m_s.order == FolderOrder::NumberPerFolder;
        std::vector<int> movedIn; // numbered in their folders: taken in below
        for (size_t r = 0; r < m_results.size(); ++r) {
            const ResultRow &row = m_results[r];
            const int k = m_meantFor[r];
            // An entry that is itself the folder of its group stays.
            if (k < 0 || !m_ready[static_cast<size_t>(k)] || row.name == names[k])
                continue;
            const QString &name = row.name;
            const int index = static_cast<int>(r);
            const Names &inside = m_contents[static_cast<size_t>(k)];
            if (m_gone[static_cast<size_t>(k)])
                fail(index, name, folderGoneReason(names[k]));
            else if (!inside.isEmpty() && inside.contains(key(name)))
                fail(index, name, QStringLiteral("フォルダ「%1」に「%2」が既にあります").arg(names[k], name));
            else {
                if (numberedInFolders)
                    movedIn.push_back(index);
                m_moved[r] = 1;
                m_movedInto[k].push_back(index);
                const auto held = m_folderHeldBy.constFind(index);
                if (held != m_folderHeldBy.cend())
                    m_gone[static_cast<size_t>(*held)] = 1;
            }
        }
        if (!numberedInFolders)
            return;
        // Numbered again in its folder, an entry needs the names of all the
        // folder holds (a million names each).
        for (const auto &[k, moved] : m_movedInto) {
            Names &inside = m_contents[static_cast<size_t>(k)];
            inside.reserve(inside.size() + static_cast<qsizetype>(moved.size()));
        }
        // Only the top folder's table asks whether an entry is a folder.
        for (const int r : movedIn)
            m_contents[static_cast<size_t>(m_meantFor[static_cast<size_t>(r)])].insert(
                key(m_results[static_cast<size_t>(r)].name), {r, Slot::NotAFolder});
    }

    void renamePerFolder()
    {
        for (auto &[k, moved] : m_movedInto) {
            if (m_gone[static_cast<size_t>(k)]) {
                for (int r : moved)
                    fail(r, m_results[static_cast<size_t>(r)].name, folderGoneReason(m_folders.names[k]));
                continue;
            }
            renamePass(m_contents[static_cast<size_t>(k)], moved, Pass::InFolder);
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

    bool m_ignoresCase = false;
    // The names of the top folder but the rows' old names, which are kept
    // by their hashes: the new names, and those of the entries the run does
    // not list.
    QHash<TopKey, TopName> m_top;
    RowsByHash m_rowsByName;       // the rows of the run, by the hashes of their names' keys
    std::vector<char> m_nameGone; // by listed row: whether its name left the top folder
    std::vector<int> m_unlistedFolders; // by entry the run does not list: its folder, or NotAFolder
    QHash<int, int> m_rowFolders;       // listed rows that are folders: their folders
    std::vector<char> m_inTheChains;    // by listed row: whether the chains decide its rename
    Names m_renamedInTop;               // the names the chains met, as they left them
    std::vector<QString> m_foldersOnDisk; // the names its own folders had when listed
    std::vector<RowState> m_states;
    std::vector<ResultRow> m_results;
    // By result row, for the rows that have one: a million empty texts
    // would take 24 MB.
    QHash<int, QString> m_problems;
    FolderPlan m_folders;
    std::vector<char> m_ready;
    std::vector<char> m_gone; // folders there already whose entry has moved into another
    QHash<int, int> m_folderHeldBy; // result rows that are group folders: which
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
