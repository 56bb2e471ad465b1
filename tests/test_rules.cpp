// The plain rules: number formats, name parts, row cells, date text, the
// preferences pairs and the "pref" value.

#include "CoreTestSupport.h"

#include "core/prefs/PrefPairs.h"
#include "core/prefs/PrefValue.h"
#include "core/job/FolderIntake.h"
#include "core/job/ListOrder.h"
#include "core/job/NameParts.h"
#include "core/platform/DateText.h"
#include "core/platform/FileName.h"
#include "core/platform/NumberFormat.h"

#include <QDateTime>
#include <QRandomGenerator>

#include <algorithm>
#include <functional>
#include <limits>
#include <numeric>

// Checks the rules beneath the program as plain calls with no window: file name bytes against
// their texts, formatting and parsing of numbers, name parts, list sorting, dates, and the
// preferences pairs. A slot ending in "_data" fills a table, and Qt Test then calls the slot of
// the same name once for each row, which fetches the columns by name; a renamed column must change
// in both. The class holds no data of its own, so no test relies on another having run. Several
// tests check a fast routine against a slow, obvious one over many generated inputs, and on
// failure the hex of the bytes names the case.
class RulesTest : public QObject
{
    Q_OBJECT
private slots:
    // Every name converts back to the bytes it came from; UTF-8 converts as
    // Qt converts it, anything else byte for byte.
    void fileNamesKeepTheirBytes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("utf8");
        QTest::newRow("ASCII") << QByteArray("IMG_0001.jpg") << true;
        QTest::newRow("Japanese") << QByteArray("写真.jpg") << true;
        QTest::newRow("outside the BMP") << QByteArray("\xf0\x9f\x93\xb7.png") << true;
        QTest::newRow("Latin-1") << QByteArray("caf\xe9.txt") << false;
        QTest::newRow("stray bytes") << QByteArray("\xff\xfe\x80") << false;
        // The last two bytes begin a three-byte sequence whose third byte is missing, so the name
        // is not UTF-8 as a whole although it starts with plain ASCII.
        QTest::newRow("cut-off sequence") << QByteArray("a\xe5\x86") << false;
        // These two bytes are "/" (0x2F) spelled in two bytes, which UTF-8 forbids. A lenient
        // decoder would put a real slash into a file name, and a path built from it would point
        // elsewhere.
        QTest::newRow("overlong slash") << QByteArray("\xc0\xaf") << false;
        // The three bytes work out to U+DC80, half of a surrogate pair, which valid UTF-8 never
        // encodes.
        QTest::newRow("encoded surrogate") << QByteArray("\xed\xb2\x80") << false;
        // This is U+110000, one past the last code point.
        QTest::newRow("above U+10FFFF") << QByteArray("\xf4\x90\x80\x80") << false;
    }
    void fileNamesKeepTheirBytes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, utf8);
        const QString text = fs::nameText(bytes);
        // The round trip is checked for every row, valid or not: a name that came back with other
        // bytes would no longer open its file.
        QCOMPARE(fs::nameBytes(text), bytes);
        // For bytes that are not UTF-8 the text itself is left open, but U+FFFD is ruled out
        // because different bad bytes would all turn into it, and "/" because it separates
        // folders.
        if (utf8)
            QCOMPARE(text, QString::fromUtf8(bytes));
        else
            QVERIFY(!text.contains(QChar::ReplacementCharacter) && !text.contains(QLatin1Char('/')));
    }

    // Names are sorted by their bytes in the order of their texts: UTF-16
    // order, which byte order is not (outside the BMP against U+E000 and up,
    // escaped bytes between). Every pair of names made of up to three
    // pieces, sequences cut and joined again across pieces among them.
    void namesSortByTheirBytesAsTheirTexts()
    {
        // Some pieces are only fragments: E3, 81 and 82 joined in that order make the same bytes
        // as the piece before them, and F0 9F with 93 B7 makes U+1F4F7. EF BF BD is a genuine
        // U+FFFD in a name, which must stay apart from bytes that cannot be decoded.
        const QByteArray pieces[] = {"a", "A", ".", "\xef\xbc\xa1" /* full-width A */, "\xe3\x81\x82",
                                     "\xe3", "\x81", "\x82", "\xf0\x9f", "\x93\xb7", "\xee\x80\x80" /* U+E000 */,
                                     "\xef\xbf\xbd", "\xff", "\xc0\xaf", "\xed\xb2\x80", "\xf4\x90\x80\x80"};
        // The 16 pieces give 16 + 256 + 4096 = 4368 names, some of them equal because fragments
        // join into another piece.
        std::vector<QByteArray> names;
        for (const QByteArray &first : pieces) {
            names.push_back(first);
            for (const QByteArray &second : pieces) {
                names.push_back(first + second);
                for (const QByteArray &third : pieces)
                    names.push_back(first + second + third);
            }
        }
        // Each name is converted once here, because the loops below compare about 19 million
        // pairs.
        std::vector<QString> texts;
        for (const QByteArray &name : names)
            texts.push_back(fs::nameText(name));
        for (size_t i = 0; i < names.size(); ++i) {
            for (size_t j = 0; j < names.size(); ++j) {
                // Both directions of a pair come up, and each name also meets itself, so equal
                // names must be less neither way. An example where bytes mislead: U+1F4F7 starts
                // with F0 and U+E000 with EE, yet in UTF-16 the first begins with D83D and must
                // sort before E000.
                if (fs::nameBytesLess(names[i], names[j]) != (texts[i] < texts[j]))
                    QFAIL(qPrintable(QStringLiteral("%1 against %2").arg(QString::fromLatin1(names[i].toHex()),
                                                                           QString::fromLatin1(names[j].toHex()))));
            }
        }
    }

    // A whole folder's names are sorted by their first bytes where those
    // tell them apart, and in full where not: names of ASCII, and names of
    // other bytes, all with heads that end before, at and after where they
    // differ.
    void manyNamesSortAsTheirTexts()
    {
        const QByteArray pieces[] = {"", "a", "B", "\xef\xbc\xa1", "\xe3\x81\x82", "\xe3", "\xf0\x9f\x93\xb7",
                                     "\xee\x80\x80", "\xff", "9"};
        // The heads are 0, 8, 15, 16 and 17 bytes long, so the first difference between two names
        // falls on either side of the 8th and the 16th byte.
        const QByteArray heads[] = {"", "IMG_0001", "abcdefghijklmno", "abcdefghijklmnop", "abcdefghijklmnopq"};
        std::vector<QByteArray> names;
        for (const QByteArray &head : heads) {
            for (const QByteArray &first : pieces) {
                for (const QByteArray &second : pieces) {
                    // Three empty parts would make an empty name, which no file has.
                    if (!(head + first + second).isEmpty())
                        names.push_back(head + first + second);
                }
            }
        }
        // The same name arises in two ways, as "a" then nothing and nothing then "a". Sorting
        // brings such twins together, which std::unique needs, and it also leaves the list in
        // plain byte order, so a sort that changed nothing would fail below on U+1F4F7 against
        // U+E000.
        std::sort(names.begin(), names.end());
        names.erase(std::unique(names.begin(), names.end()), names.end());
        std::vector<std::uint32_t> order(names.size());
        std::iota(order.begin(), order.end(), 0U);
        // Only the numbers in the order move. The callback hands out views into the names, so the
        // names must stay alive and unchanged until the sort returns.
        fs::sortByNameBytes(order, [&names](std::uint32_t i) { return QByteArrayView(names[i]); });
        std::vector<QString> expected;
        for (const QByteArray &name : names)
            expected.push_back(fs::nameText(name));
        std::sort(expected.begin(), expected.end());
        // As the names are all different, matching texts at every place also prove that no number
        // was lost or repeated.
        for (size_t i = 0; i < order.size(); ++i)
            QCOMPARE(fs::nameText(names[order[i]]), expected[i]);
    }

    // Type-to-select reads only as much of each name as the typed text
    // needs, and an ASCII text meets the bytes as they are: the answer is the one the whole name's text gives, for names
    // with characters outside the BMP, bytes that are not UTF-8, sequences
    // cut short, and letters that fold to ASCII (the Kelvin sign, long s).
    void namesBeginAsTheirTexts()
    {
        // The Kelvin sign (E2 84 AA) folds to "k" and the long s (C5 BF) to "s", so an ASCII start
        // can match a name with no ASCII letter in it, and comparing bytes alone would miss that.
        const QByteArray pieces[] = {"", "k", "S", "\xe2\x84\xaa", "\xc5\xbf", "\xef\xbc\xa1", "\xe3\x81\x82",
                                     "\xe3\x81", "\xf0\x9f\x93\xb7", "\xf0\x9f", "\xff", "."};
        std::vector<QByteArray> names;
        for (const QByteArray &first : pieces) {
            for (const QByteArray &second : pieces) {
                for (const QByteArray &third : pieces)
                    names.push_back(first + second + third);
            }
        }
        std::vector<QString> starts{QStringLiteral("K"), QStringLiteral("s"), QStringLiteral("\u212a"),
                                    QStringLiteral("KS."), QStringLiteral("\U0001F4F7")};
        for (const QByteArray &name : names) {
            const QString text = fs::nameText(name);
            // Lengths count UTF-16 units, from the empty start, which begins every name, to the
            // whole text. A cut can therefore fall inside a surrogate pair, and half a character
            // must get the same answer as in the plain comparison.
            for (qsizetype length = 0; length <= text.size(); ++length) {
                starts.push_back(text.left(length).toUpper());
                starts.push_back(text.left(length).toLower());
            }
        }
        int matched = 0;
        for (const QByteArray &name : names) {
            const QString text = fs::nameText(name);
            for (const QString &start : starts) {
                // The slow answer converts the whole name, cuts it to the length of the start and
                // compares without case. A name shorter than the start stays shorter after the cut
                // and so does not match.
                const bool expected = text.left(start.size()).compare(start, Qt::CaseInsensitive) == 0;
                // The one-off call and the NameStart made from the typed text are two ways to the
                // same answer, so both are held to it.
                if (fs::nameBeginsWith(name, start) != expected || fs::NameStart(start).begins(name) != expected)
                    QFAIL(qPrintable(QStringLiteral("%1 / %2").arg(QString::fromLatin1(name.toHex()), start)));
                matched += expected;
            }
        }
        QVERIFY(matched > 0);
    }

    // The counters show no digits for zero; a sentence ("失敗した項目：0 件")
    // shows 0. Both group the digits.
    void countFormat_data()
    {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QString>("counter");
        QTest::addColumn<QString>("sentence");
        QTest::newRow("zero") << qint64(0) << "" << "0";
        QTest::newRow("one") << qint64(1) << "1" << "1";
        QTest::newRow("three digits") << qint64(999) << "999" << "999";
        QTest::newRow("four digits") << qint64(2048) << "2,048" << "2,048";
        QTest::newRow("seven digits") << qint64(1234567) << "1,234,567" << "1,234,567";
        // Six digits fill two groups exactly, and no comma may appear in front of the first.
        QTest::newRow("exact groups") << qint64(100000) << "100,000" << "100,000";
        QTest::newRow("ten million") << qint64(10000000) << "10,000,000" << "10,000,000";
        QTest::newRow("terabyte") << qint64(1000000000000) << "1,000,000,000,000" << "1,000,000,000,000";
        // The sign takes no part in the grouping: the comma is placed by the four digits alone.
        QTest::newRow("negative") << qint64(-1234) << "-1,234" << "-1,234";
    }
    void countFormat()
    {
        QFETCH(qint64, value);
        QFETCH(QString, counter);
        QFETCH(QString, sentence);
        QCOMPARE(countText(value), counter);
        QCOMPARE(numberText(value), sentence);
    }

    // The digit count is a minimum width: shorter numbers get zeros in front, longer ones are
    // never cut.
    void zeroPadding_data()
    {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<int>("digits");
        QTest::addColumn<QString>("text");
        QTest::newRow("size key") << qint64(1234567) << 12 << "000001234567";
        QTest::newRow("empty file") << qint64(0) << 12 << "000000000000";
        QTest::newRow("wider keeps all digits") << qint64(1234567890123) << 12 << "1234567890123";
        QTest::newRow("sequence number") << qint64(7) << 3 << "007";
        QTest::newRow("number wider than count") << qint64(12345) << 2 << "12345";
        // The minus sign is not counted among the digits, so -7 at width 3 has three digits after
        // its sign.
        QTest::newRow("negative start") << qint64(-7) << 3 << "-007";
        // The magnitude of this value does not fit in a qint64, so negating it before formatting
        // would overflow.
        QTest::newRow("most negative") << std::numeric_limits<qint64>::min() << 1 << "-9223372036854775808";
    }
    void zeroPadding()
    {
        QFETCH(qint64, value);
        QFETCH(int, digits);
        QFETCH(QString, text);
        QCOMPARE(zeroPadded(value, digits), text);
    }

    // The number is read from the start of the text and stops at the first character that does not
    // belong to it; with nothing to read the result is 0, not an error.
    void leadingNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("value");
        QTest::newRow("digits") << "12" << qint64(12);
        QTest::newRow("digits then letters") << "12ab" << qint64(12);
        QTest::newRow("letters") << "abc" << qint64(0);
        QTest::newRow("empty") << "" << qint64(0);
        QTest::newRow("leading spaces") << "  7" << qint64(7);
        QTest::newRow("negative") << "-3" << qint64(-3);
        QTest::newRow("fraction cut") << "2.9" << qint64(2);
        // Unicode classes these as decimal digits, and QChar::isDigit accepts them, so a reader
        // built on it would give 12 here.
        QTest::newRow("full-width digits are not numbers") << "１２" << qint64(0);
    }
    void leadingNumber()
    {
        QFETCH(QString, text);
        QFETCH(qint64, value);
        // The slot has the same name as the function it tests and hides it inside the class, so
        // the leading "::" is needed to reach the free function.
        QCOMPARE(::leadingNumber(text), value);
    }

    // The base is what stands before the first dot and the extension is the field between the
    // first and second dots. "archive.tar.gz" thus gives "archive" and "tar", and "gz" belongs to
    // neither.
    void nameParts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("extension");
        QTest::newRow("photo") << "photo.jpg" << "photo" << "jpg";
        QTest::newRow("second field, not last") << "archive.tar.gz" << "archive" << "tar";
        QTest::newRow("three fields") << "a.b.c" << "a" << "b";
        QTest::newRow("no dot") << "README" << "README" << "";
        // A trailing dot gives the same empty extension as no dot at all, so the two parts alone
        // cannot tell "name." from "name".
        QTest::newRow("trailing dot") << "name." << "name" << "";
        QTest::newRow("japanese") << "写真.JPG" << "写真" << "JPG";
    }
    void nameParts()
    {
        QFETCH(QString, name);
        QFETCH(QString, base);
        QFETCH(QString, extension);
        QCOMPARE(baseName(name), base);
        QCOMPARE(extensionField(name), extension);
    }

    // Characters are counted as a reader sees them, not in UTF-16 units, so that a cut never
    // splits a surrogate pair or takes an accent from its letter.
    void characters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("first");
        QTest::addColumn<int>("total");
        QTest::newRow("ascii") << "IMG001.jpg" << 3 << "IMG" << 10;
        // The first character takes two UTF-16 units, so the text has 7 units but 6 characters,
        // and cutting after one unit would leave half a character.
        QTest::newRow("outside the BMP") << "𠮷田.jpg" << 1 << "𠮷" << 6;
        QTest::newRow("emoji") << "😀😀a.jpg" << 3 << "😀😀a" << 7;
        // "e" and the accent after it count as one: four code points make three characters.
        QTest::newRow("letter and its combining mark") << "e\u0301te" << 1 << "e\u0301" << 3;
        QTest::newRow("kana and its voiced mark") << "か\u3099き" << 1 << "か\u3099" << 2;
        QTest::newRow("more than there are") << "ab" << 5 << "ab" << 2;
        QTest::newRow("none") << "ab" << 0 << "" << 2;
        QTest::newRow("empty") << "" << 3 << "" << 0;
    }
    void characters()
    {
        QFETCH(QString, text);
        QFETCH(int, count);
        QFETCH(QString, first);
        QFETCH(int, total);
        QCOMPARE(firstCharacters(text, count), first);
        QCOMPARE(characterCount(text), total);
    }

    // The extension and the date text are asked of the row itself, and must agree with what the
    // name and the entry's time give on their own.
    void rowCells()
    {
        EntryData entry;
        entry.size = 1234567;
        entry.created = QDateTime(QDate(2026, 12, 12), QTime(12, 0)).toSecsSinceEpoch();
        const SourceRow row = sourceRow(entry, QStringLiteral("archive.tar.gz"));
        QCOMPARE(row.name, QStringLiteral("archive.tar.gz"));
        QCOMPARE(row.extension(), QStringLiteral("tar"));
        QCOMPARE(row.size, std::int64_t(1234567));
        QCOMPARE(row.createdText(), dateText(entry.created));
    }

    // Dates a file system can give that no calendar day of 32 bits holds:
    // the row shows what a date that cannot be worked out shows (nothing)
    // or the last day it holds, and sorts them first or last.
    void rowsKeepDatesFarOutOfRange()
    {
        EntryData entry;
        entry.created = std::numeric_limits<std::int64_t>::max();
        // No calendar date can be worked out from this many seconds, so the row takes the marker
        // day, whose text is empty.
        const SourceRow unknown = sourceRow(entry, QStringLiteral("a.jpg"));
        QCOMPARE(unknown.createdDay, unknownDay);
        QCOMPARE(unknown.createdText(), dateText(entry.created));
        QCOMPARE(unknown.createdText(), QString());
        // 2 to the power of 40 is far above what 32 bits hold, so the day stops at the largest
        // value instead of wrapping round to some ordinary date. Below the range the answer is the
        // marker day.
        QCOMPARE(dayOfRow(std::int64_t(1) << 40), std::numeric_limits<std::int32_t>::max());
        QCOMPARE(dayOfRow(std::int64_t(2460000)), std::int32_t(2460000));
        QCOMPARE(dayOfRow(-(std::int64_t(1) << 40)), unknownDay);
        entry.created = QDateTime(QDate(2026, 12, 12), QTime(12, 0)).toSecsSinceEpoch();
        const SourceRow known = sourceRow(entry, QStringLiteral("b.jpg"));
        std::vector<SourceRow> rows{known, unknown};
        // Rows are placed before they are sorted, here and in the tests below.
        placeRows(rows);
        QCOMPARE(sortedOrder(rows, SortKey::Created, false), (std::vector<int>{1, 0}));
    }

    // Rows as "name size day"; the expected order as the rows' numbers.
    void sortOrders_data()
    {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("descending");
        QTest::addColumn<QList<int>>("order");
        const QStringList names{"b 1 1", "B 2 1", "a 3 1", "b 4 1", "Äb 5 1", "äB 6 1"};
        QTest::newRow("names ignore case, equal ones keep their order")
            << names << int(SortKey::Name) << false << QList<int>{2, 0, 1, 3, 4, 5};
        // Descending is not the ascending order read backwards: the three rows that fold to "b"
        // stay 0, 1, 3 in both.
        QTest::newRow("names descending, equal ones keep their order")
            << names << int(SortKey::Name) << true << QList<int>{4, 5, 0, 1, 3, 2};
        const QStringList extensions{"a.JPG 1 1", "b.png 1 1", "c.jpg 1 1", "d 1 1", "e.tar.gz 1 1"};
        QTest::newRow("extensions ignore case")
            << extensions << int(SortKey::Extension) << false << QList<int>{3, 0, 2, 1, 4};
        QTest::newRow("extensions descending")
            << extensions << int(SortKey::Extension) << true << QList<int>{4, 1, 0, 2, 3};
        // As texts, "10" would come before "9". The size of a million million also needs more than
        // 32 bits.
        const QStringList sizes{"a 10 1", "b 9 1", "c 1000000000000 1", "d 10 1", "e 0 1"};
        QTest::newRow("sizes as numbers") << sizes << int(SortKey::Size) << false << QList<int>{4, 1, 0, 3, 2};
        QTest::newRow("sizes descending") << sizes << int(SortKey::Size) << true << QList<int>{2, 0, 3, 1, 4};
        const QStringList days{"a 1 2461000", "b 1 2460000", "c 1 2461000", "d 1 2459999"};
        QTest::newRow("days") << days << int(SortKey::Created) << false << QList<int>{3, 1, 0, 2};
        QTest::newRow("days descending") << days << int(SortKey::Created) << true << QList<int>{0, 2, 1, 3};
        QTest::newRow("no rows") << QStringList() << int(SortKey::Name) << true << QList<int>();
    }
    void sortOrders()
    {
        QFETCH(QStringList, rows);
        QFETCH(int, key);
        QFETCH(bool, descending);
        QFETCH(QList<int>, order);
        std::vector<SourceRow> table;
        // The cells are split at spaces, so a name in these tables cannot contain one.
        for (const QString &cells : rows) {
            SourceRow row;
            row.name = cells.section(QLatin1Char(' '), 0, 0);
            row.size = cells.section(QLatin1Char(' '), 1, 1).toLongLong();
            row.createdDay = cells.section(QLatin1Char(' '), 2, 2).toLongLong();
            table.push_back(row);
        }
        placeRows(table);
        const std::vector<int> sorted = sortedOrder(table, static_cast<SortKey>(key), descending);
        QCOMPARE(QList<int>(sorted.begin(), sorted.end()), order);

        // Rows taken out after they were placed leave gaps among the places:
        // the rest still sort the same.
        if (table.size() < 2)
            return;
        // Takes out the row that sorts first and does not place the rest again. The check above
        // keeps an empty order from reaching front().
        table.erase(table.begin() + order.front());
        const std::vector<int> rest = sortedOrder(table, static_cast<SortKey>(key), descending);
        QList<int> expected;
        // Rows after the removed one move up by one. For the names ascending, the order 2, 0, 1,
        // 3, 4, 5 loses row 2, and the rest 0, 1, 3, 4, 5 become 0, 1, 2, 3, 4.
        for (int i : order.mid(1))
            expected << (i > order.front() ? i - 1 : i);
        QCOMPARE(QList<int>(rest.begin(), rest.end()), expected);
    }

    // A large list is placed on two threads, its names folded into one
    // buffer: every order still matches a plain stable sort by the key.
    void largeListsSortLikeAPlainStableSort()
    {
        // The fixed seed gives the same table on each run, so a failure can be repeated.
        QRandomGenerator random(7);
        const QStringList stems{"img", "IMG", "Äb", "äB", "photo", "Photo", "x"};
        const QStringList extensions{".jpg", ".JPG", ".png", "", ".tar.gz"};
        std::vector<SourceRow> table(60000);
        for (SourceRow &row : table) {
            row.name = stems[random.bounded(stems.size())] + QString::number(random.bounded(5000))
                + extensions[random.bounded(extensions.size())];
            // With 1000 sizes and 40 days for 60000 rows, about 60 rows share a size and 1500 a
            // day, so a sort that did not keep equal rows in order would show at once.
            row.size = random.bounded(1000);
            row.createdDay = 2460000 + random.bounded(40);
        }
        // Plain is asked for because the check below compares the folded names character by
        // character, which puts "img10" before "img9". One placing serves all four sorts.
        placeRows(table, NameComparison::Plain);
        // Sorts row numbers rather than rows, so the result has the same form as that of
        // sortedOrder and the table stays as it was for the next key.
        const auto expected = [&](const std::function<bool(const SourceRow &, const SourceRow &)> &less) {
            std::vector<int> order(table.size());
            std::iota(order.begin(), order.end(), 0);
            std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return less(table[a], table[b]); });
            return order;
        };
        QVERIFY(sortedOrder(table, SortKey::Name, false) == expected([](const SourceRow &a, const SourceRow &b) {
                    return a.name.toCaseFolded() < b.name.toCaseFolded();
                }));
        QVERIFY(sortedOrder(table, SortKey::Extension, false) == expected([](const SourceRow &a, const SourceRow &b) {
                    return extensionView(a.name).toString().toCaseFolded() < extensionView(b.name).toString().toCaseFolded();
                }));
        QVERIFY(sortedOrder(table, SortKey::Size, false)
                == expected([](const SourceRow &a, const SourceRow &b) { return a.size < b.size; }));
        QVERIFY(sortedOrder(table, SortKey::Created, false)
                == expected([](const SourceRow &a, const SourceRow &b) { return a.createdDay < b.createdDay; }));
    }

    // Noon keeps well clear of midnight: an hour later is still the same day, and 86400 seconds
    // later is the next day even if the clocks change by an hour in between.
    void dateTextIsTheLocaleShortDate()
    {
        const QDateTime noon(QDate(2026, 3, 9), QTime(12, 0));
        const qint64 secs = noon.toSecsSinceEpoch();
        QCOMPARE(dateText(secs), QLocale::system().toString(QDate(2026, 3, 9), QLocale::ShortFormat));
        // Going through the day number must give the same text as going straight from the seconds,
        // since rows keep only the day.
        QCOMPARE(dateTextOfDay(localDay(secs)), dateText(secs));
        // A second time on the same day is the same day, with the same text.
        QCOMPARE(localDay(secs + 3600), localDay(secs));
        QCOMPARE(localDay(secs + 86400), localDay(secs) + 1);
        QVERIFY(dateTextOfDay(localDay(secs + 86400)) != dateText(secs));
    }

    // Lines alternate between a name and its value, whichever line break the file uses.
    void prefPairsParse_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("empty") << QByteArray() << QStringList() << QStringList();
        QTest::newRow("LF") << QByteArray("pref\n1,0,2\nother\nx\n") << QStringList{"pref", "other"}
                            << QStringList{"1,0,2", "x"};
        QTest::newRow("CR") << QByteArray("pref\r1,0,2\r") << QStringList{"pref"} << QStringList{"1,0,2"};
        // CR LF must count as one break. Taken as two, it would put an empty line after "a", and
        // "b" would become a name.
        QTest::newRow("CR LF") << QByteArray("a\r\nb\r\nc\r\nd\r\n") << QStringList{"a", "c"} << QStringList{"b", "d"};
        QTest::newRow("no final break") << QByteArray("a\nb") << QStringList{"a"} << QStringList{"b"};
        // A name with no line after it is kept with an empty value.
        QTest::newRow("name on the last line") << QByteArray("a\nb\nc\n") << QStringList{"a", "c"}
                                               << QStringList{"b", ""};
        // An empty line is a value here. Skipping it would make "b" the value of "a".
        QTest::newRow("empty values kept") << QByteArray("a\n\nb\n\n") << QStringList{"a", "b"} << QStringList{"", ""};
    }
    void prefPairsParse()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, names);
        QFETCH(QStringList, items);
        const PrefPairs pairs = PrefPairs::parse(file);
        QCOMPARE(pairs.names(), names);
        QCOMPARE(pairs.items(), items);
    }

    void prefPairsLookUpAndReplace()
    {
        PrefPairs pairs = PrefPairs::parse("window\n10,20\nPREF\n1,1,2\npref\n0,0,0\n");
        // Names ignore case; the first pair of a name counts.
        QCOMPARE(pairs.value(QStringLiteral("pref"), QStringLiteral("none")), QStringLiteral("1,1,2"));
        QCOMPARE(pairs.value(QStringLiteral("missing"), QStringLiteral("none")), QStringLiteral("none"));
        // Only the value of the first match changes: the name keeps its stored spelling "PREF",
        // and the later "pref" and the order of the pairs stay as they are.
        pairs.setValue(QStringLiteral("Pref"), QStringLiteral("0,1,0"));
        QCOMPARE(pairs.serialize(), QByteArray("window\n10,20\nPREF\n0,1,0\npref\n0,0,0\n"));
        // A name not yet present is added as a new pair at the end.
        pairs.setValue(QStringLiteral("new"), QStringLiteral("v"));
        QCOMPARE(pairs.serialize(), QByteArray("window\n10,20\nPREF\n0,1,0\npref\n0,0,0\nnew\nv\n"));
    }

    // The text holds three fields split by commas: the dialogs flag, the open folder flag and the
    // speed. A missing field reads as false or 0.
    void prefValue_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("dialogs");
        QTest::addColumn<bool>("open");
        QTest::addColumn<int>("speed");
        QTest::newRow("fallback") << PrefValue::fallback << false << false << 1;
        QTest::newRow("all on, fast") << "1,1,2" << true << true << 2;
        QTest::newRow("two fields") << "1,0" << true << false << 0;
        // An empty text is not the same as the fallback: its speed is 0, while the fallback gives
        // 1.
        QTest::newRow("empty") << "" << false << false << 0;
        QTest::newRow("only exactly 1 is true") << "yes,11,1" << false << false << 1;
        // Letters read as 0, which is a known speed and so stays. Only a number outside the known
        // speeds, such as 7 or -1, becomes 1.
        QTest::newRow("non-numeric speed") << "1,1,fast" << true << true << 0;
        QTest::newRow("speed with trailing text") << "0,1,2x" << false << true << 2;
        QTest::newRow("unknown speed reads as standard") << "0,0,7" << false << false << 1;
        QTest::newRow("negative speed reads as standard") << "1,0,-1" << true << false << 1;
    }
    void prefValue()
    {
        QFETCH(QString, text);
        QFETCH(bool, dialogs);
        QFETCH(bool, open);
        QFETCH(int, speed);
        const PrefValue v = PrefValue::parse(text);
        QCOMPARE(v.showDialogs, dialogs);
        QCOMPARE(v.openFolder, open);
        QCOMPARE(int(v.timerSpeed), speed);
    }

    void prefValueFormat()
    {
        // The parentheses are needed because the macro would otherwise take the commas inside the
        // braces as separators between its arguments.
        QCOMPARE((PrefValue{true, true, FastSpeed}).format(), QStringLiteral("1,1,2"));
        QCOMPARE((PrefValue{false, false, StandardSpeed}).format(), QStringLiteral("0,0,1"));
        // What format writes must be readable by parse, as the value is stored between one start
        // and the next.
        QCOMPARE(PrefValue::parse(PrefValue{true, false, SlowSpeed}.format()).showDialogs, true);
    }
};

QUILLET_CORE_TEST_MAIN(RulesTest)
#include "test_rules.moc"
