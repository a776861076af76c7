// SPDX-License-Identifier: GPL-3.0-or-later
#include "LogText.h"
#include "TextArena.h"

#include <QTest>

#include <optional>
#include <vector>

class TestTextArena : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void textsReadAsDecoded_data();
    void textsReadAsDecoded();
    void textsFillingManyBlocksStayApart();
    void changingATextLeavesTheOthers();
    void lastOwnerOfABlockChangesItInPlace();
};

void TestTextArena::textsReadAsDecoded_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("short") << QByteArray("called twice");
    QTest::newRow("seven bytes") << QByteArray("seven b");
    QTest::newRow("twelve bytes") << QByteArray("twelve bytes");
    QTest::newRow("Windows-1252 in the twelfth byte") << QByteArray("eleven byte\x93");
    QTest::newRow("sixteen bytes") << QByteArray("0123456789abcdef");
    QTest::newRow("seventeen bytes") << QByteArray("0123456789abcdefg");
    QTest::newRow("quotes and control bytes") << QByteArray("a \"b\",\tc\x01\x7f");
    QTest::newRow("UTF-8") << QByteArray("caf\xC3\xA9 \xE2\x82\xAC 5");
    QTest::newRow("Windows-1252") << QByteArray("caf\xE9 \x80 5");
    QTest::newRow("UTF-8 after sixteen ASCII bytes")
        << QByteArray("0123456789abcdef0123456789 \xC3\xA9");
    QTest::newRow("Windows-1252 in the last byte") << QByteArray("0123456789abcdef\x93");
    QTest::newRow("4096 bytes") << QByteArray(4096, 'x');
    QTest::newRow("4097 bytes") << QByteArray(4097, 'y');
    QTest::newRow("longer than a block") << QByteArray(200 * 1024, 'z');
}

// Whatever the text, it reads as LogText::decode reads it, ends with a 0
// and stays so when the next texts are read after it.
void TestTextArena::textsReadAsDecoded() {
    QFETCH(QByteArray, bytes);
    const QString expected = LogText::decode(bytes);
    TextArena arena;
    const QString before = arena.text("before");
    const QString text = arena.text(bytes);
    const QString after = arena.text("after");
    QCOMPARE(text, expected);
    QCOMPARE(text.isNull(), expected.isNull());
    QCOMPARE(text.utf16()[text.size()], u'\0');
    QCOMPARE(before, u"before"_qs);
    QCOMPARE(after, u"after"_qs);
}

void TestTextArena::textsFillingManyBlocksStayApart() {
    std::vector<QString> texts;
    {
        TextArena arena;
        for (int i = 0; i < 200'000; ++i)
            texts.push_back(arena.text(QByteArray::number(i).repeated(i % 7 + 1)));
    }
    for (int i = 0; i < 200'000; ++i) {
        QCOMPARE(texts[size_t(i)], QString::number(i).repeated(i % 7 + 1));
        QCOMPARE(texts[size_t(i)].utf16()[texts[size_t(i)].size()], u'\0');
    }
}

// Texts of one block share its memory: a change to one must not reach the others.
void TestTextArena::changingATextLeavesTheOthers() {
    std::optional<TextArena> arena(std::in_place);
    QString first = arena->text("first");
    const QString second = arena->text("second");
    QString third = arena->text("third");
    first += u" and more"_qs;
    third.prepend(u"a "_qs);
    third[2] = u'T';
    const QString fourth = arena->text("fourth");
    arena.reset();
    QString copy = second;
    copy.append(u'!');
    QCOMPARE(first, u"first and more"_qs);
    QCOMPARE(second, u"second"_qs);
    QCOMPARE(third, u"a Third"_qs);
    QCOMPARE(fourth, u"fourth"_qs);
    QCOMPARE(copy, u"second!"_qs);
}

// Once a text is the block's only owner, it may grow into the space of the
// texts gone before, as any QString grows into its spare room.
void TestTextArena::lastOwnerOfABlockChangesItInPlace() {
    QString survivor;
    {
        TextArena arena;
        const QString gone = arena.text("gone");
        survivor = arena.text("survivor");
        const QString alsoGone = arena.text("also gone");
    }
    QVERIFY(survivor.isDetached()); // the arena kept no reference
    survivor.append(QString(100, u'+'));
    survivor.prepend(u"the "_qs);
    survivor.resize(4);
    survivor += u"last"_qs;
    QCOMPARE(survivor, u"the last"_qs);
    QCOMPARE(survivor.utf16()[survivor.size()], u'\0');
}

QTEST_GUILESS_MAIN(TestTextArena)

#include "tst_textarena.moc"
