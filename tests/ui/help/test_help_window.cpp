// The Help window: its panel as the window sets it up, the speed keys, the
// keys that close it, and what each showing does to the scrolling.
#include "ui/help/HelpWindow.h"
#include "ui/help/ScrollingTextPanel.h"
#include "ui/platform/Timer.h"
#include "support/FakeDialogs.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTestEventList>

using namespace pxw;

namespace {

// The bounding box of the pixels of image within tolerance of colour.
QRect pixelsNear(const QImage& image, const QColor& colour, int tolerance)
{
    // Grows the box by uniting 1 x 1 rectangles, so it stays empty when nothing matches. A
    // tolerance of 30 around white accepts (230, 240, 255) but rejects (220, 255, 255). Only the
    // bounding box is returned, not whether every pixel inside it matches.
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (qAbs(c.red() - colour.red()) <= tolerance && qAbs(c.green() - colour.green()) <= tolerance &&
                qAbs(c.blue() - colour.blue()) <= tolerance)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

// Maps each letter to a key by its distance from A. 'q' becomes 'Q', 16 past 'A', which is
// Qt::Key_Q. This holds only for letters A to Z, whose key codes are consecutive.
QTestEventList keys(const QString& letters, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTestEventList list;
    for (const QChar c : letters)
        list.addKeyEvent(QTest::Click, Qt::Key(Qt::Key_A + (c.toUpper().unicode() - 'A')), modifiers);
    return list;
}

}  // namespace

class HelpWindowTest : public QObject {
    Q_OBJECT

private slots:
    // Checks how the window sets up the panel, against the panel defaults in the other test file:
    // interval 20 instead of 30, cycled, left-aligned, inactive until shown.
    void theWindowAndItsPanel()
    {
        HelpWindow helpWindow;
        QCOMPARE(helpWindow.windowTitle(), QStringLiteral("Help"));
        QCOMPARE(helpWindow.size(), QSize(403, 275));
        ScrollingTextPanel* panel = helpWindow.textPanel;
        QVERIFY(panel != nullptr);
        QCOMPARE(panel->parentWidget(), &helpWindow);
        QCOMPARE(panel->geometry(), QRect(5, 8, 393, 233));
        QCOMPARE(panel->toolTip(), QStringLiteral("Q - Faster\nA - Slower\nZ - Stop"));
        QCOMPARE(panel->interval(), 20u);
        QVERIFY(panel->cycled());
        QVERIFY(!panel->active());
        QCOMPARE(panel->alignment(), TextAlignment::Left);
        QCOMPARE(panel->color(), QColor(Qt::black));
        QCOMPARE(panel->fontColor(), QColor(0, 191, 191));
        QCOMPARE(panel->font().pixelSize(), 13);
        QVERIFY(panel->font().bold() && panel->font().italic());
        QCOMPARE(panel->bevelOuter(), BevelCut::Lowered);

        const QStringList lines = panel->linesText();
        QCOMPARE(lines.size(), 60);
        // The panel's lines come from the hidden text editor's text, split on newlines, so the two
        // must agree line for line.
        QCOMPARE(lines, helpWindow.helpTextEdit->toPlainText().split(QLatin1Char('\n')));
        QCOMPARE(lines[0], QStringLiteral("\\c$00ffffff\\mPixwell v1.43"));
        QCOMPARE(lines[4], QStringLiteral("\\l\\c$00c0c000Space, Mouse Wheel Down - Next Screen in "));
        QVERIFY(helpWindow.helpTextEdit->isHidden());

        QCOMPARE(helpWindow.okButton->text(), QStringLiteral("OK"));
        QCOMPARE(helpWindow.okButton->geometry(), QRect(164, 248, 75, 25));
        QVERIFY(helpWindow.okButton->isDefault());
        QVERIFY(!helpWindow.okButton->icon().isNull());
    }

    // The host sits at (10, 10), yet the help window is expected centred on the screen, within 2
    // pixels.
    void opensInTheMiddleOfTheDesktop()
    {
        QWidget host;
        host.setGeometry(10, 10, 300, 200);
        host.show();
        test::FakeDialogs dialogs;
        HelpWindow helpWindow(&host);
        helpWindow.show();
        const QPoint middle = helpWindow.screen()->geometry().center();
        const QPoint centre = helpWindow.frameGeometry().center();
        QVERIFY2((centre - middle).manhattanLength() <= 2,
                 qPrintable(QStringLiteral("%1,%2").arg(centre.x()).arg(centre.y())));
    }

    // Starting from 20: A adds 1 up to 100 and Q takes off 1 down to 1, so 90 A presses give 100,
    // not 110. Modifiers do not block either key. Z stops the panel and remembers the speed, and A
    // and Q change nothing while it is stopped. "qqzqz" goes 19, 18, stopped, unchanged, then
    // resumes at 18.
    void theSpeedKeys_data()
    {
        QTest::addColumn<QTestEventList>("presses");
        QTest::addColumn<uint>("interval");
        QTest::newRow("A x90 stops at 100") << keys(QString(90, QLatin1Char('a'))) << 100u;
        QTest::newRow("Q x30 stops at 1") << keys(QString(30, QLatin1Char('q'))) << 1u;
        QTest::newRow("A with Shift") << keys(QStringLiteral("aa"), Qt::ShiftModifier) << 22u;
        QTest::newRow("Q with Ctrl") << keys(QStringLiteral("q"), Qt::ControlModifier) << 19u;
        QTest::newRow("Z stops") << keys(QStringLiteral("z")) << 0u;
        QTest::newRow("Z then A stays stopped") << keys(QStringLiteral("za")) << 0u;
        QTest::newRow("Z, A, Z resumes") << keys(QStringLiteral("zaz")) << 20u;
        QTest::newRow("the changed speed resumes") << keys(QStringLiteral("qqzqz")) << 18u;
        QTest::newRow("other letters do nothing") << keys(QStringLiteral("bcx")) << 20u;
    }

    void theSpeedKeys()
    {
        QFETCH(QTestEventList, presses);
        test::FakeDialogs dialogs;
        HelpWindow helpWindow;
        helpWindow.show();
        QVERIFY(helpWindow.textPanel->active());
        QCOMPARE(helpWindow.focusWidget(), helpWindow.okButton);
        // Keys are sent to OK, the focus widget, as a user's keys would be.
        presses.simulate(helpWindow.okButton);
        QTEST(uint(helpWindow.textPanel->interval()), "interval");
        // The timer must tick exactly when the interval is non-zero, so Z truly halts scrolling.
        QCOMPARE(helpWindow.textPanel->scrollTimer().isTicking(), helpWindow.textPanel->interval() != 0);
        QVERIFY(helpWindow.isVisible());
        QVERIFY(dialogs.errors.empty());
    }

    void theClosingKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("result");
        QTest::newRow("Esc") << int(Qt::Key_Escape) << int(QDialog::Rejected);
        QTest::newRow("Enter") << int(Qt::Key_Return) << int(QDialog::Accepted);
        QTest::newRow("Space") << int(Qt::Key_Space) << int(QDialog::Accepted);
    }

    void theClosingKeys()
    {
        QFETCH(int, key);
        test::FakeDialogs dialogs;
        HelpWindow helpWindow;
        bool closedByKey = false;
        // The lambda presses the key while the window is shown modally and records whether that
        // closed it. QTEST then compares the value showModal returns with the result column.
        dialogs.whileModal = [&](QDialog* shown) {
            QTest::keyEvent(QTest::Click, helpWindow.okButton, Qt::Key(key));
            closedByKey = !shown->isVisible();
            return shown->result();
        };
        QTEST(dialogs.showModal(&helpWindow), "result");
        QVERIFY(closedByKey);
        // Closing stops the panel.
        QVERIFY(!helpWindow.textPanel->active());
    }

    // Q takes the interval from 20 to 19 and Z then stops it. The second showing must start at
    // offset 0 yet stay stopped, and Z must resume at the kept 19.
    void everyShowingRestartsAndTheSpeedIsKept()
    {
        test::FakeDialogs dialogs;
        HelpWindow helpWindow;
        ScrollingTextPanel* panel = helpWindow.textPanel;

        // First showing: let it move, speed it up by one, then stop it.
        int offsetAtStart = -1;
        bool moved = false;
        dialogs.whileModal = [&](QDialog* shown) {
            offsetAtStart = panel->scrollOffset();
            moved = QTest::qWaitFor([&] { return panel->scrollOffset() >= 5; }, 5000);
            QTest::keyEvent(QTest::Click, helpWindow.okButton, Qt::Key_Q);
            QTest::keyEvent(QTest::Click, helpWindow.okButton, Qt::Key_Z);
            return shown->result();
        };
        dialogs.showModal(&helpWindow);
        QCOMPARE(offsetAtStart, 0);
        QVERIFY(moved);
        QVERIFY(!panel->active());
        // The offscreen picture is released once the panel stops.
        QVERIFY(panel->offscreenBitmap() == nullptr);
        QCOMPARE(panel->interval(), 0u);

        // Second showing: from the bottom again, still stopped until Z.
        int offsetWhileStopped = -1;
        std::uint32_t resumed = 0;
        bool movedAgain = false;
        dialogs.whileModal = [&](QDialog* shown) {
            offsetAtStart = panel->scrollOffset();
            // The 100 ms wait shows the stopped panel really does not move after reopening.
            QTest::qWait(100);
            offsetWhileStopped = panel->scrollOffset();
            QTest::keyEvent(QTest::Click, helpWindow.okButton, Qt::Key_Z);
            resumed = panel->interval();
            movedAgain = QTest::qWaitFor([&] { return panel->scrollOffset() >= 3; }, 5000);
            return shown->result();
        };
        dialogs.showModal(&helpWindow);
        QCOMPARE(offsetAtStart, 0);
        QCOMPARE(offsetWhileStopped, 0);
        QCOMPARE(resumed, 19u);
        QVERIFY(movedAgain);
        QVERIFY(dialogs.errors.empty());
    }

    void theTextScrollsInItsColours()
    {
        test::FakeDialogs dialogs;
        HelpWindow helpWindow;
        helpWindow.show();
        ScrollingTextPanel* panel = helpWindow.textPanel;
        // An interval of 1 makes the wait short.
        panel->setInterval(1);
        // Title, empty line, "Keys:" and the first rule fully in the area.
        const int lh = panel->lineHeight();
        QTRY_VERIFY_WITH_TIMEOUT(panel->scrollOffset() >= 4 * lh + 2, 5000);
        // Freezing before reading the offset keeps the offset and the picture from the same tick.
        panel->setInterval(0);
        const int offset = panel->scrollOffset();

        const QImage picture = panel->offscreenBitmap()->toImage();
        const int areaWidth = picture.width();
        const int titleTop = picture.height() - offset;
        const auto line = [&](int i) { return picture.copy(0, titleTop + i * lh, areaWidth, lh); };
        const QRect title = pixelsNear(line(0), Qt::white, 30);
        const QRect keysLabel = pixelsNear(line(2), Qt::magenta, 30);
        const QRect rule = pixelsNear(line(3), Qt::magenta, 30);
        QVERIFY(!title.isEmpty() && !keysLabel.isEmpty() && !rule.isEmpty());
        // Centred: the window starts left-aligned, but the title's code centres it and "Keys:" after it.
        QVERIFY2(qAbs(title.center().x() - areaWidth / 2) <= 4, qPrintable(QString::number(title.center().x())));
        QVERIFY2(qAbs(keysLabel.center().x() - areaWidth / 2) <= 4,
                 qPrintable(QString::number(keysLabel.center().x())));
        // The title is longer than "Keys:", so two equal centres are not explained by two equal
        // widths.
        QVERIFY(title.width() > keysLabel.width());
        // The black pixels of the empty line reach all four edges of its strip.
        QVERIFY(pixelsNear(line(1), Qt::black, 0) == QRect(0, 0, areaWidth, lh));
    }
};

QTEST_MAIN(HelpWindowTest)
#include "test_help_window.moc"
