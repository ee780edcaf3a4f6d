// The slide-show interval dialog: the track bar and the edit box change the
// main window's timer at once and keep each other in step.
#include "ui/platform/Timer.h"
#include "support/FakeDialogs.h"
#include "ui/dialogs/IntervalDialog.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QTestEventList>

using namespace pxw;

namespace {

// A dialog opened over a timer of intervalMs, as the main window opens it.
struct Opened {
    // The members are built in declaration order, so the timer exists before the dialog takes its
    // address and the dialogs recorder exists before either. Showing the dialog here is what makes
    // it read the timer, as openingShowsTheStoredInterval relies on.
    explicit Opened(int intervalMs) : timer(intervalMs, nullptr), dialog(&timer) { dialog.show(); }

    // Records the error boxes raised while the dialog is open; the tests read its errors list to
    // check that none, or exactly the expected ones, appeared.
    test::FakeDialogs dialogs;
    Timer timer;
    IntervalDialog dialog;
};

}  // namespace

class IntervalDialogTest : public QObject {
    Q_OBJECT

private slots:
    // Before the first show the controls keep their built-in state: position 1 and text "30000",
    // whatever the timer holds. The timer's 5000 ms is untouched, so values flow from the timer
    // only when the dialog is shown.
    void creationLeavesTheTimerAlone()
    {
        Timer timer(5000, nullptr);
        IntervalDialog dialog(&timer);
        QCOMPARE(dialog.intervalSlider->value(), 1);
        QCOMPARE(dialog.intervalEdit->text(), QStringLiteral("30000"));
        QCOMPARE(int(timer.interval()), 5000);
        // Pins the fixed dialog size and control placement, so a layout change shows up here
        // first.
        QCOMPARE(dialog.size(), QSize(357, 91));
        QCOMPARE(dialog.intervalSlider->geometry(), QRect(6, 8, 346, 49));
        QCOMPARE(dialog.intervalEdit->geometry(), QRect(40, 66, 41, 21));
        QVERIFY(dialog.okButton->isDefault());
    }

    // Each row gives a stored timer interval and what opening must show. Positions are tenths of a
    // second: 5000 becomes 50; 12345 divides down to 123, so the text and the new interval are
    // both 12300.
    void openingShowsTheStoredInterval_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("interval");
        QTest::newRow("whole seconds") << 5000 << 50 << "5000" << 5000;
        QTest::newRow("rounded down") << 12345 << 123 << "12300" << 12300;
        // The position does not move from 1, so the short interval stays.
        QTest::newRow("below the range") << 50 << 1 << "100" << 50;
        // 99999 is clamped to the top position 300, and the timer is rewritten to 30000.
        QTest::newRow("above the range") << 99999 << 300 << "30000" << 30000;
    }

    // A fresh dialog is opened for every row; QTEST compares each value with the column of that
    // name.
    void openingShowsTheStoredInterval()
    {
        QFETCH(int, stored);
        Opened o(stored);
        QTEST(o.dialog.intervalSlider->value(), "position");
        QTEST(o.dialog.intervalEdit->text(), "text");
        QTEST(int(o.timer.interval()), "interval");
        QVERIFY(o.dialogs.errors.empty());
    }

    // Checks that each show reads the timer again and centres the dialog over its parent again,
    // not just the first time.
    void everyOpeningRereadsTheTimer()
    {
        QWidget window;
        window.setGeometry(100, 100, 400, 300);
        window.show();
        Timer timer(5000, nullptr);
        IntervalDialog dialog(&timer, &window);
        dialog.show();
        QCOMPARE(dialog.intervalSlider->value(), 50);
        QCOMPARE(dialog.geometry().center(), window.geometry().center());
        dialog.hide();

        // Changed while the dialog is hidden: the next show must pick up 7000 (position 70) and
        // centre on the window's new place.
        timer.setInterval(7000);
        window.move(200, 150);
        dialog.show();
        QCOMPARE(dialog.intervalSlider->value(), 70);
        QCOMPARE(dialog.intervalEdit->text(), QStringLiteral("7000"));
        QCOMPARE(dialog.geometry().center(), window.geometry().center());
    }

    // Any position change writes position × 100 to the timer and the same number to the edit box.
    // One arrow key moves 10 positions (120 to 130), and the ends clamp: 295 plus a step stops at
    // 300, and 5 minus a step stops at 1.
    void theTrackBarSetsTheInterval()
    {
        Opened o(5000);
        QSlider* bar = o.dialog.intervalSlider;
        // Checks the three values that must stay in step: position, timer interval and edit text.
        const auto expect = [&](int position) {
            QCOMPARE(bar->value(), position);
            QCOMPARE(int(o.timer.interval()), position * 100);
            QCOMPARE(o.dialog.intervalEdit->text(), QString::number(position * 100));
        };
        bar->setValue(120);
        expect(120);
        QTest::keyEvent(QTest::Click, bar, Qt::Key_Right);
        expect(130);
        QTest::keyEvent(QTest::Click, bar, Qt::Key_Left);
        QTest::keyEvent(QTest::Click, bar, Qt::Key_Left);
        expect(110);
        bar->setValue(295);
        QTest::keyEvent(QTest::Click, bar, Qt::Key_Right);
        expect(300);
        bar->setValue(5);
        QTest::keyEvent(QTest::Click, bar, Qt::Key_Left);
        expect(1);
        // Changing the interval does not stop the timer.
        QVERIFY(o.timer.isTicking());
    }

    // Each row is a key sequence typed into the edit box, with the text, position and error boxes
    // it must leave behind.
    void typingIsKeptInRange_data()
    {
        QTest::addColumn<QTestEventList>("keys");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("position");
        QTest::addColumn<QStringList>("errors");
        // Ctrl+A selects the whole text, so the keys that follow replace it rather than append to
        // it.
        const auto selectAll = [] {
            QTestEventList keys;
            keys.addKeyEvent(QTest::Click, Qt::Key_A, Qt::ControlModifier);
            return keys;
        };
        // Takes the key list by value, so each row extends its own copy.
        const auto with = [](QTestEventList keys, const QString& typed) {
            keys.addKeyClicks(typed);
            return keys;
        };
        QTestEventList cleared = selectAll();
        cleared.addKeyEvent(QTest::Click, Qt::Key_Backspace);
        QTestEventList oneDigitOff;
        oneDigitOff.addKeyEvent(QTest::Click, Qt::Key_Backspace);
        QTestEventList twoDigitsOff = oneDigitOff;
        twoDigitsOff.addKeyEvent(QTest::Click, Qt::Key_Backspace);
        QTestEventList lastDigitReplaced;
        lastDigitReplaced.addKeyEvent(QTest::Click, Qt::Key_Left, Qt::ShiftModifier);
        lastDigitReplaced.addKeyClicks(QStringLiteral("7"));
        QTestEventList digitInFront;
        digitInFront.addKeyEvent(QTest::Click, Qt::Key_Home);
        digitInFront.addKeyClicks(QStringLiteral("1"));

        // Starting from 5000 ms: position 50, text "5000", caret at the end.
        QTest::newRow("too long") << with(selectAll(), "99999") << "30000" << 300 << QStringList();
        // Select-all then Backspace empties the box; empty counts as under the minimum, so the
        // text becomes "100" and the position 1.
        QTest::newRow("cleared") << cleared << "100" << 1 << QStringList();
        QTest::newRow("short number") << with(selectAll(), "2") << "100" << 1 << QStringList();
        // Backspace at the end turns "5000" into "500", which is position 5 and needs no rewrite.
        QTest::newRow("digit removed") << oneDigitOff << "500" << 5 << QStringList();
        // Two Backspaces give "50", which is below 100, so the text is raised to "100" and the
        // position to 1.
        QTest::newRow("under 100") << twoDigitsOff << "100" << 1 << QStringList();
        // A "0" typed at the end makes "50000", which is clamped to position 300 and text "30000".
        QTest::newRow("over 30000") << with({}, "0") << "30000" << 300 << QStringList();
        // Home then "1" makes "15000", which is position 150.
        QTest::newRow("digit in front") << digitInFront << "15000" << 150 << QStringList();
        // Within the same tenth of a second the position stays, so the text does too.
        QTest::newRow("same position") << lastDigitReplaced << "5007" << 50 << QStringList();
        // Every keystroke that leaves a non-number raises its own error box, one for each of "a",
        // "ab" and "abc". The position stays at 50.
        QTest::newRow("letters") << with(selectAll(), "abc") << "abc" << 50
                                 << QStringList{"'a' is not a valid integer value", "'ab' is not a valid integer value",
                                                "'abc' is not a valid integer value"};
        QTest::newRow("lone minus") << with(selectAll(), "-") << "-" << 50
                                    << QStringList{"'-' is not a valid integer value"};
    }

    // The edit box is focused first so the simulated keys reach it as typing.
    void typingIsKeptInRange()
    {
        QFETCH(QTestEventList, keys);
        QFETCH(int, position);
        Opened o(5000);
        o.dialog.intervalEdit->setFocus();
        keys.simulate(o.dialog.intervalEdit);
        QTEST(o.dialog.intervalEdit->text(), "text");
        QCOMPARE(o.dialog.intervalSlider->value(), position);
        // The timer follows the position, not the text: in the "same position" row the text reads
        // 5007 but the interval stays 5000.
        QCOMPARE(int(o.timer.interval()), position * 100);
        // The recorded errors are copied into a QStringList so they compare with the row's column.
        QTEST(QStringList(o.dialogs.errors.begin(), o.dialogs.errors.end()), "errors");
    }

    // Clearing the box from code goes through the same handling as typing: the empty text becomes
    // 100, position 1, and the timer is set to 100.
    void clearingTheEditFromCodeWorksTheSame()
    {
        Opened o(5000);
        o.dialog.intervalEdit->clear();
        QCOMPARE(o.dialog.intervalEdit->text(), QStringLiteral("100"));
        QCOMPARE(o.dialog.intervalSlider->value(), 1);
        QCOMPARE(int(o.timer.interval()), 100);
    }

    void theTimerRunsOnAndRestartsOnAChange()
    {
        // Opening moves the position from 1 to 3; the period restarts even
        // though the interval itself stays 300 ms.
        Timer timer(300, nullptr);
        // Counts the timer's timeout signals from here on.
        QSignalSpy ticks(&timer, &Timer::timeout);
        // Lets 200 ms of the 300 ms period pass before the dialog opens, so a period that did not
        // restart would tick about 100 ms after opening.
        QTest::qWait(200);
        IntervalDialog dialog(&timer);
        QElapsedTimer sinceOpening;
        dialog.show();
        sinceOpening.start();
        QCOMPARE(int(timer.interval()), 300);
        QVERIFY(timer.isTicking());
        // Drops any tick that came before the dialog opened, so the next wait measures only the
        // first tick after opening.
        ticks.clear();
        QVERIFY(ticks.wait(2000));
        // With a restart the first tick comes about 300 ms after opening; 290 leaves 10 ms of
        // slack for timer jitter.
        QVERIFY2(sinceOpening.elapsed() >= 290, qPrintable(QString::number(sinceOpening.elapsed())));
        QVERIFY(ticks.wait(2000));  // still ticking while the dialog is open
        QVERIFY(dialog.isVisible());
    }

    // Return in the edit box accepts the dialog, as it would through the default OK button.
    void enterInTheEditClosesTheDialog()
    {
        Opened o(5000);
        o.dialog.intervalEdit->setFocus();
        QTest::keyEvent(QTest::Click, o.dialog.intervalEdit, Qt::Key_Return);
        QVERIFY(!o.dialog.isVisible());
        QCOMPARE(o.dialog.result(), int(QDialog::Accepted));
    }
};

QTEST_MAIN(IntervalDialogTest)
#include "test_interval_dialog.moc"
