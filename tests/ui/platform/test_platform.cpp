// Our layer over Qt: the handler guard, click wiring, timers, the picture
// control and the shadow label.
#include "core/platform/PlatformError.h"
#include "support/FakeDialogs.h"
#include "ui/platform/Actions.h"
#include "ui/platform/LinkLabel.h"
#include "ui/platform/PictureView.h"
#include "ui/platform/ShadowLabel.h"
#include "ui/platform/Timer.h"
#include "ui/dialogs/IntervalDialog.h"
#include "ui/dialogs/JpegQualityDialog.h"

#include <QActionGroup>
#include <QApplication>
#include <QSlider>
#include <QStyleFactory>
#include <QStyleOptionSlider>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

using namespace pxw;

namespace {

// The length of a slider's thumb along its track, as its style draws it.
int thumbLength(QSlider* slider)
{
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.orientation = slider->orientation();
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.sliderPosition = slider->sliderPosition();
    option.sliderValue = slider->value();
    option.tickPosition = slider->tickPosition();
    option.tickInterval = slider->tickInterval();
    option.singleStep = slider->singleStep();
    option.pageStep = slider->pageStep();
    return slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider).width();
}

}  // namespace

class PlatformTest : public QObject {
    Q_OBJECT

private slots:
    // The two track bars keep a 15-pixel thumb whatever style the desktop
    // gives the program (the Windows style's own thumb is 11 pixels).
    void trackBarThumbsAre15PixelsLongInEveryStyle()
    {
        const QString original = QApplication::style()->name();
        for (const char* style : {"Fusion", "Windows"}) {
            QApplication::setStyle(QStyleFactory::create(QString::fromLatin1(style)));
            Timer timer(5000, nullptr);
            IntervalDialog interval(&timer);
            JpegQualityDialog quality;
            QCOMPARE(thumbLength(interval.intervalSlider), 15);
            QCOMPARE(thumbLength(quality.qualitySlider), 15);
        }
        QApplication::setStyle(QStyleFactory::create(original));
    }

    void errorInAHandlerReachesTheErrorBoxAndTheProgramGoesOn()
    {
        test::FakeDialogs dialogs;
        QWidget window;
        QAction failing(&window), working(&window);
        bool after = false;
        int worked = 0;
        onTriggered(&failing, &window, [&] {
            throw PlatformError::fileNotFound();
            after = true;  // skipped, as the rest of a failing handler is
        });
        onTriggered(&working, &window, [&] { ++worked; });

        failing.trigger();
        QCOMPARE(dialogs.errors, (std::vector<QString>{"File not found"}));
        QVERIFY(!after);
        working.trigger();
        failing.trigger();
        QCOMPARE(worked, 1);
        QCOMPARE(dialogs.errors.size(), std::size_t(2));

        // Errors that are not the program's own are reported too.
        QAction other(&window);
        onTriggered(&other, &window, [] { throw std::runtime_error("out of memory"); });
        other.trigger();
        QCOMPARE(dialogs.errors.back(), QStringLiteral("out of memory"));
    }

    void checkItemsAreFlippedByTheirHandlersOnly()
    {
        test::FakeDialogs dialogs;
        QWidget window;
        QAction item(&window);
        item.setCheckable(true);
        int calls = 0;
        bool seen = true;
        onTriggered(&item, &window, [&] {
            ++calls;
            seen = item.isChecked();  // the state before the handler decides
        });
        item.trigger();
        QCOMPARE(calls, 1);
        QVERIFY(!seen);
        QVERIFY(!item.isChecked());

        // Radio items keep Qt's own checking.
        QActionGroup group(&window);
        QAction a(&group), b(&group);
        a.setCheckable(true);
        b.setCheckable(true);
        a.setChecked(true);
        onTriggered(&b, &window, [] {});
        b.trigger();
        QVERIFY(b.isChecked());
        QVERIFY(!a.isChecked());
    }

    void timerWithIntervalZeroDoesNotTick()
    {
        Timer timer(10, nullptr);
        QSignalSpy ticks(&timer, &Timer::timeout);
        QVERIFY(timer.isTicking());
        QVERIFY(ticks.wait(1000));

        timer.setInterval(0);
        QVERIFY(!timer.isTicking());
        ticks.clear();
        QTest::qWait(50);
        QCOMPARE(ticks.count(), 0);

        timer.setInterval(10);
        timer.setEnabled(false);
        QVERIFY(!timer.isTicking());
        timer.setEnabled(true);
        QVERIFY(ticks.wait(1000));
    }

    void pictureIsStretchedWithSharpPixels()
    {
        QWidget panel;
        PictureView image(&panel);
        image.setGeometry(0, 0, 4, 2);
        QImage checker(4, 2, QImage::Format_BGR888);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x)
                checker.setPixelColor(x, y, (x + y) % 2 ? Qt::white : Qt::black);
        image.setPicture(checker);
        QCOMPARE(image.picture(), checker);

        // Three times the size: every source pixel a uniform 3 x 3 block.
        image.setGeometry(0, 0, 12, 6);
        const QImage shown = image.grab().toImage();
        QCOMPARE(shown.size(), QSize(12, 6));
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 12; ++x)
                QCOMPARE(shown.pixelColor(x, y), checker.pixelColor(x / 3, y / 3));

        // A picture of another size takes its place, stretched the same way.
        const QImage wide = checker.copy(0, 0, 2, 1).scaled(6, 1);
        image.setPicture(wide);
        QCOMPARE(image.picture().size(), QSize(6, 1));
        const QImage reshown = image.grab().toImage();
        for (int x = 0; x < 12; ++x)
            QCOMPARE(reshown.pixelColor(x, 5), wide.pixelColor(x / 2, 0));
    }

    void shadowLabelDrawsShadowThenText()
    {
        QWidget panel;
        panel.setAutoFillBackground(true);
        QPalette p = panel.palette();
        p.setColor(QPalette::Window, QColor(0, 0, 200));
        panel.setPalette(p);
        panel.resize(200, 40);
        ShadowLabel label(&panel);
        QFont f = label.font();
        f.setPixelSize(20);
        label.setFont(f);
        label.setText(QStringLiteral("I"));
        const QImage shot = panel.grab().toImage();
        int white = 0, black = 0, blue = 0;
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x) {
                const QColor c = shot.pixelColor(x, y);
                white += c == Qt::white;
                black += c == Qt::black;
                blue += c == QColor(0, 0, 200);
            }
        }
        QVERIFY(white > 0);
        QVERIFY(black > 0);  // the shadow shows below and right of the text
        QVERIFY(blue > 0);   // the background shows through
        // Each white pixel's lower-right neighbour is shadow or text, never background.
        for (int y = 0; y + 1 < shot.height(); ++y)
            for (int x = 0; x + 1 < shot.width(); ++x)
                if (shot.pixelColor(x, y) == Qt::white)
                    QVERIFY(shot.pixelColor(x + 1, y + 1) != QColor(0, 0, 200));
    }
};

QTEST_MAIN(PlatformTest)
#include "test_platform.moc"
