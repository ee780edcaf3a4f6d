// The picture on a display of any device pixel ratio: every pixel of it the
// same whole number of device pixels wide and high at 100 %, 200 %, each
// zoom step and while panning. ctest runs this program at QT_SCALE_FACTOR
// 1.25, 1.5 and 2 as well as at 1; each case measures the pixels in a grab
// of the window, which Qt makes at the device pixel ratio.
#include "core/formats/StandardScreen.h"
#include "support/Children.h"
#include "support/ProgramFixture.h"

#include <QLabel>
#include <QTest>

#include <cmath>
#include <functional>
#include <vector>

using namespace pxw;

namespace {

// A checkerboard of single pixels: white ink (7) on red paper (2), so every
// picture pixel differs from both neighbours and from the black panel.
Picture checkerboard()
{
    std::vector<std::uint8_t> screen(kScreenBytes, 0);
    for (int y = 0; y < 192; ++y)
        for (int c = 0; c < 32; ++c)
            screen[pixelOffset(y, c)] = y % 2 == 0 ? 0xAA : 0x55;
    for (int y = 0; y < 192; y += 8)
        for (int c = 0; c < 32; ++c)
            screen[attributeOffset(y, c)] = 0x17;
    return decodeStandardScreen(screen);
}

// The device pixels a picture pixel takes at zoom: zoom x ratio to the
// nearest whole number, halves up.
int expectedScale(double zoom, double ratio) { return int(std::floor(zoom * ratio + 0.5)); }

// The lengths of the runs of one picture colour along a line of pixels, each
// bounded on both sides by another colour (black panel or the other picture
// colour), so runs that the line's ends cut are left out.
std::vector<int> runLengths(const std::vector<QRgb>& line)
{
    std::vector<int> runs;
    const QRgb black = qRgb(0, 0, 0);
    std::size_t start = 0;
    for (std::size_t i = 1; i <= line.size(); ++i) {
        if (i < line.size() && line[i] == line[start])
            continue;
        if (line[start] != black && start > 0 && i < line.size())
            runs.push_back(int(i - start));
        start = i;
    }
    return runs;
}

struct Measured {
    std::vector<int> across;  // along the middle device row of the panel
    std::vector<int> down;    // along the middle device column
};

// The runs along the middle row and column of a grab of the panel. Where the
// whole picture lies inside the panel (whole), the panel's edges bound the
// runs that touch them, as the picture may fill it exactly.
Measured measure(QWidget* panel, bool whole)
{
    const QImage shot = panel->grab().toImage().convertToFormat(QImage::Format_RGB32);
    Measured m;
    std::vector<QRgb> row, column;
    if (whole) {
        row.push_back(qRgb(0, 0, 0));
        column.push_back(qRgb(0, 0, 0));
    }
    for (int x = 0; x < shot.width(); ++x)
        row.push_back(shot.pixel(x, shot.height() / 2));
    for (int y = 0; y < shot.height(); ++y)
        column.push_back(shot.pixel(shot.width() / 2, y));
    if (whole) {
        row.push_back(qRgb(0, 0, 0));
        column.push_back(qRgb(0, 0, 0));
    }
    m.across = runLengths(row);
    m.down = runLengths(column);
    return m;
}

}  // namespace

class HiDpiTest : public QObject, public test::ProgramFixture {
    Q_OBJECT

private:
    double ratio = 1.0;

    QWidget* panel() const { return test::child<QWidget>(mainWindow, "picturePanel"); }
    void trigger(const char* name) { test::action(mainWindow, name)->trigger(); }

    // Every run measured is `scale` device pixels; whole says the picture is
    // wholly inside the panel, so all 256 columns and 192 rows are measured.
    void checkPixels(const char* what, int scale, bool whole)
    {
        const Measured m = measure(panel(), whole);
        QVERIFY2(!m.across.empty() && !m.down.empty(), what);
        for (const std::vector<int>* runs : {&m.across, &m.down}) {
            for (int run : *runs) {
                if (run != scale)
                    QFAIL(qPrintable(QStringLiteral("%1 at ratio %2: a pixel %3 device pixels long, expected %4")
                                         .arg(QLatin1String(what))
                                         .arg(ratio)
                                         .arg(run)
                                         .arg(scale)));
            }
        }
        if (whole) {
            QCOMPARE(int(m.across.size()), 256);
            QCOMPARE(int(m.down.size()), 192);
        }
        qInfo("ratio %g, %s: %d x %d pixels measured, each %d x %d device pixels", ratio, what, int(m.across.size()),
              int(m.down.size()), m.across.front(), m.down.front());
    }

private slots:
    void initTestCase()
    {
        reset();
        start();
        ratio = mainWindow->devicePixelRatioF();
        // The ratio ctest asked for is the one the window has, so each
        // registration measures what it says.
        const QString asked = qEnvironmentVariable("QT_SCALE_FACTOR");
        if (!asked.isEmpty())
            QCOMPARE(ratio, asked.toDouble());
        stop();
    }

    void init()
    {
        reset();
        start();
        mainWindow->showPicture(checkerboard());
    }

    void cleanup() { stop(); }

    // The 100 % and 200 % scales size the window for the snapped picture:
    // whole device pixels a pixel, the client the picture's device size in
    // whole logical pixels, the status line the picture's shown size.
    void windowScalesDrawWholeDevicePixels()
    {
        struct Case {
            const char* name;
            const char* action;
            double zoom;
        };
        const Case cases[] = {{"100 %", "scale100Action", 1.0}, {"200 %", "scale200Action", 2.0}};
        for (const Case& k : cases) {
            trigger(k.action);
            QCOMPARE(mainWindow->viewer().zoomFactor(), k.zoom);
            const int scale = expectedScale(k.zoom, ratio);
            QCOMPARE(panel()->width(), int(std::ceil(scale * 256 / ratio - 1e-6)));
            QCOMPARE(panel()->height(), int(std::ceil(scale * 192 / ratio - 1e-6)));
            QCOMPARE(test::child<QLabel>(mainWindow, "widthLabel")->text(),
                     QStringLiteral("Dx: %1").arg(std::lround(scale * 256 / ratio)));
            checkPixels(k.name, scale, true);
        }
    }

    // Each zoom step from 100 % up to 800 % and the step below 100 % where
    // it is still a device pixel or more a pixel.
    void zoomStepsDrawWholeDevicePixels()
    {
        trigger("scale100Action");
        for (int step = 2; step <= 8; ++step) {
            trigger("zoomInAction");
            QCOMPARE(mainWindow->viewer().zoomFactor(), double(step));
            const QByteArray name = QByteArray::number(step * 100) + " % zoomed";
            // Larger than the 100 % panel: the runs its edges cut are left out.
            checkPixels(name.constData(), expectedScale(step, ratio), false);
        }
        trigger("scale100Action");
        trigger("zoomOutAction");
        QCOMPARE(mainWindow->viewer().zoomFactor(), 0.75);
        if (0.75 * ratio >= 1.0)
            checkPixels("75 % zoomed", expectedScale(0.75, ratio), true);
    }

    // A drag moves the picture by logical pixels, which at a fractional
    // ratio fall between device pixels; the pixels stay whole.
    void panningKeepsWholeDevicePixels()
    {
        trigger("scale100Action");
        trigger("zoomInAction");
        trigger("zoomInAction");
        auto* view = test::child<PictureView>(mainWindow, "pictureView");
        const QPoint before = view->pos();
        QTest::mousePress(view, Qt::LeftButton, {}, QPoint(200, 200));
        for (int dx = 1; dx <= 3; ++dx) {
            QTest::mouseMove(view, QPoint(200 + dx, 201));
            checkPixels("300 % panned", expectedScale(3.0, ratio), false);
        }
        QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(203, 201));
        QVERIFY(view->pos() != before);
    }

    // The borderless mode at 100 % sizes the client for the snapped picture.
    void borderlessDrawsWholeDevicePixels()
    {
        trigger("scale100Action");
        trigger("borderlessAction");
        const int scale = expectedScale(1.0, ratio);
        QCOMPARE(panel()->width(), int(std::ceil(scale * 256 / ratio - 1e-6)));
        checkPixels("100 % borderless", scale, true);
    }
};

QTEST_MAIN(HiDpiTest)
#include "test_hidpi.moc"
