#include "core/job/ListOrder.h"

#include "core/job/NameParts.h"
#include "core/platform/InPlaceOrder.h"
#include "core/platform/WorkAside.h"

#include <QHash>

#include <algorithm>
#include <functional>
#include <iterator>
#include <numeric>

namespace {

size_t indexOf(SortKey key)
{
    return static_cast<size_t>(key);
}

// Places by a key that most rows have to themselves: the rows sorted by
// it once, equal keys given the same place. `compare` says whether a key
// comes before, with or after another (negative, zero, positive).
template <typename Keys, typename Compare>
void placeBySorting(std::vector<SourceRow> &rows, SortKey sortKey, const Keys &keys, Compare compare)
{
    const size_t k = indexOf(sortKey);
    // Intake lists by name: often already in order, and then the
    // comparisons that find it so give the places too.
    std::uint32_t place = 0;
    bool inOrder = true;
    for (size_t i = 1; i < rows.size() && inOrder; ++i) {
        const int order = compare(keys[i - 1], keys[i]);
        inOrder = order <= 0;
        place += order < 0 ? 1 : 0;
        rows[i].places[k] = place;
    }
    if (!rows.empty())
        rows[0].places[k] = 0;
    if (inOrder)
        return;
    std::vector<std::uint32_t> order(rows.size());
    std::iota(order.begin(), order.end(), 0U);
    const auto compareRows = [&keys, &compare](std::uint32_t a, std::uint32_t b) { return compare(keys[a], keys[b]); };
    std::sort(order.begin(), order.end(), [&compareRows](std::uint32_t a, std::uint32_t b) { return compareRows(a, b) < 0; });
    place = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        if (i > 0 && compareRows(order[i - 1], order[i]) < 0)
            ++place;
        rows[order[i]].places[k] = place;
    }
}

template <typename Number>
int compareNumbers(Number a, Number b)
{
    return (a > b) - (a < b);
}

// Places by a key that many rows share: each distinct key is ranked once.
template <typename Key, typename KeyOf>
void placeByDistinctKeys(std::vector<SourceRow> &rows, SortKey sortKey, KeyOf keyOf)
{
    QHash<Key, std::uint32_t> idOfKey;
    std::vector<Key> distinct;
    std::vector<std::uint32_t> idOfRow(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const Key key = keyOf(rows[i]);
        auto known = idOfKey.constFind(key);
        if (known == idOfKey.cend()) {
            known = idOfKey.insert(key, static_cast<std::uint32_t>(distinct.size()));
            distinct.push_back(key);
        }
        idOfRow[i] = *known;
    }
    std::vector<std::uint32_t> ranked(distinct.size());
    std::iota(ranked.begin(), ranked.end(), 0U);
    std::sort(ranked.begin(), ranked.end(), [&distinct](std::uint32_t a, std::uint32_t b) { return distinct[a] < distinct[b]; });
    std::vector<std::uint32_t> placeOfId(distinct.size());
    for (size_t place = 0; place < ranked.size(); ++place)
        placeOfId[ranked[place]] = static_cast<std::uint32_t>(place);
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i].places[indexOf(sortKey)] = placeOfId[idOfRow[i]];
}

} // namespace

namespace {

// Every name folded, end to end in one buffer: a million strings of their
// own would leave their room scattered over the heap once freed.
class FoldedNames
{
public:
    explicit FoldedNames(const std::vector<SourceRow> &rows)
    {
        size_t length = 0;
        for (const SourceRow &row : rows)
            length += static_cast<size_t>(row.name.size());
        m_text.reserve(length);
        m_ends.reserve(rows.size());
        for (const SourceRow &row : rows) {
            if (!appendFoldedAscii(row.name)) {
                const QString folded = row.name.toCaseFolded();
                m_text.insert(m_text.end(), folded.utf16(), folded.utf16() + folded.size());
            }
            m_ends.push_back(m_text.size());
        }
    }

    QStringView operator[](size_t i) const
    {
        const size_t begin = i == 0 ? 0 : m_ends[i - 1];
        return QStringView(m_text.data() + begin, static_cast<qsizetype>(m_ends[i] - begin));
    }

private:
    // Most names are ASCII, whose folding is A-Z to a-z: folded here, a
    // million names need no string of their own. False, and nothing
    // appended, for any other name.
    bool appendFoldedAscii(const QString &name)
    {
        const char16_t *begin = QStringView(name).utf16();
        const char16_t *end = begin + name.size();
        if (std::any_of(begin, end, [](char16_t c) { return c >= 0x80; }))
            return false;
        std::transform(begin, end, std::back_inserter(m_text),
                       [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c; });
        return true;
    }

    std::vector<char16_t> m_text;
    std::vector<size_t> m_ends;
};

void placeByName(std::vector<SourceRow> &rows, NameComparison comparison)
{
    const FoldedNames folded(rows);
    if (comparison == NameComparison::Plain) {
        placeBySorting(rows, SortKey::Name, folded, [](QStringView a, QStringView b) { return a.compare(b); });
        return;
    }
    // Names equal in natural order follow their plain order: "a01" before
    // "a1", and only names equal but for letter case share a place.
    placeBySorting(rows, SortKey::Name, folded, [](QStringView a, QStringView b) {
        const int natural = naturalCompare(a, b);
        return natural != 0 ? natural : a.compare(b);
    });
}

void placeBySizeAndExtension(std::vector<SourceRow> &rows)
{
    {
        std::vector<std::int64_t> sizes;
        sizes.reserve(rows.size());
        for (const SourceRow &row : rows)
            sizes.push_back(row.size);
        placeBySorting(rows, SortKey::Size, sizes, compareNumbers<std::int64_t>);
    }
    // Neighbouring rows mostly share their extension: it is folded once
    // for each run of them.
    QString lastExtension;
    QString lastFolded;
    placeByDistinctKeys<QString>(rows, SortKey::Extension, [&](const SourceRow &row) {
        const QStringView extension = extensionView(row.name);
        if (extension != lastExtension) {
            lastExtension = extension.toString();
            lastFolded = lastExtension.toCaseFolded();
        }
        return lastFolded;
    });
}

// Below this many rows a second thread costs more than it saves.
constexpr size_t placedOnTwoThreadsFrom = 50000;

// A stable sort by day: two counting passes over the halves of the day's
// 32 bits, the lower first. A day that could not be worked out comes first.
std::vector<int> orderByDay(const std::vector<SourceRow> &rows, bool descending)
{
    std::vector<std::uint32_t> keys;
    keys.reserve(rows.size());
    for (const SourceRow &row : rows) {
        const std::uint32_t ascending = static_cast<std::uint32_t>(row.createdDay) ^ 0x80000000U;
        keys.push_back(descending ? ~ascending : ascending);
    }
    std::vector<int> order(rows.size());
    std::iota(order.begin(), order.end(), 0);
    std::vector<int> passed(rows.size());
    for (const int shift : {0, 16}) {
        const auto digitOf = [&keys, shift](int row) { return (keys[static_cast<size_t>(row)] >> shift) & 0xFFFFU; };
        std::vector<int> firstOfDigit(0x10000 + 1, 0);
        for (const int row : order)
            ++firstOfDigit[digitOf(row) + 1];
        std::partial_sum(firstOfDigit.begin(), firstOfDigit.end(), firstOfDigit.begin());
        for (const int row : order)
            passed[static_cast<size_t>(firstOfDigit[digitOf(row)]++)] = row;
        order.swap(passed);
    }
    return order;
}

} // namespace

void placeRows(std::vector<SourceRow> &rows, NameComparison comparison)
{
    if (rows.size() < placedOnTwoThreadsFrom) {
        placeByName(rows, comparison);
        placeBySizeAndExtension(rows);
        return;
    }
    // The names on a thread of their own, the other keys meanwhile: each
    // only reads the rows and writes its own places of them.
    WorkAside byName;
    byName.start([&rows, comparison] { placeByName(rows, comparison); });
    placeBySizeAndExtension(rows);
    byName.wait();
}

void takeInListOrder(std::vector<SourceRow> &rows, NameComparison comparison)
{
    placeRows(rows, comparison);
    if (comparison == NameComparison::Natural) {
        // Stable: names that share a place keep the plain order they came in.
        const std::vector<int> natural = sortedOrder(rows, SortKey::Name, false);
        std::vector<std::uint32_t> order(natural.begin(), natural.end());
        std::vector<char> kept(rows.size(), 1);
        putInOrder(rows.data(), kept, order);
    }
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i].listedAt = static_cast<std::uint32_t>(i);
}

std::vector<int> sortedOrder(const std::vector<SourceRow> &rows, SortKey key, bool descending)
{
    if (key == SortKey::Created)
        return orderByDay(rows, descending);
    // A counting sort over the places.
    const size_t k = indexOf(key);
    std::uint32_t lastPlace = 0;
    for (const SourceRow &row : rows)
        lastPlace = std::max(lastPlace, row.places[k]);
    const auto slotOf = [&](const SourceRow &row) -> size_t {
        return descending ? lastPlace - row.places[k] : row.places[k];
    };
    std::vector<int> firstOfSlot(size_t(lastPlace) + 2, 0);
    for (const SourceRow &row : rows)
        ++firstOfSlot[slotOf(row) + 1];
    std::partial_sum(firstOfSlot.begin(), firstOfSlot.end(), firstOfSlot.begin());
    std::vector<int> order(rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
        order[static_cast<size_t>(firstOfSlot[slotOf(rows[i])]++)] = static_cast<int>(i);
    return order;
}
