#include "ui/help/AboutDialog.h"

#include "ui/platform/Glyphs.h"

#include "ui/platform/Application.h"
#include "ui/platform/Guard.h"
#include "ui/platform/LinkLabel.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

#include <algorithm>
#include <array>

namespace pxw {

namespace {

// The grey of window frames, which the box and its panel wear.
const QColor kActiveBorder(212, 208, 200);
const QColor kBevelShadow(128, 128, 128);
const QColor kBevelHighlight(255, 255, 255);

const QString kAddress = QStringLiteral("pixwell@example.org");

constexpr int kPictureSize = 64;
// The picture's diagonals are grouped into bands this many pixels wide.
constexpr int kBandWidth = 8;
// The colours the bands pass through, corner to corner; between two of them
// lie two bands of blends, a third and two thirds of the way.
constexpr int kBlendSteps = 3;
const std::array<QColor, 6> kBandStops = {QColor(0, 0, 0),   QColor(255, 0, 0),   QColor(255, 255, 0),
                                          QColor(0, 255, 0), QColor(0, 255, 255), QColor(255, 255, 255)};

int blend(int from, int to, int step) { return from + (to - from) * step / kBlendSteps; }

// The program's picture: diagonal bands from black in the top-left corner
// through red, yellow, green and cyan to white in the bottom-right corner,
// kept as a 256-colour image.
QImage programPicture()
{
    QImage picture(kPictureSize, kPictureSize, QImage::Format_Indexed8);
    const int bands = (2 * (kPictureSize - 1)) / kBandWidth + 1;
    picture.setColorCount(bands);
    for (int band = 0; band < bands; ++band) {
        const int stop = band / kBlendSteps;
        const int step = band % kBlendSteps;
        const QColor from = kBandStops[stop];
        const QColor to = step == 0 ? from : kBandStops[stop + 1];
        picture.setColor(band, qRgb(blend(from.red(), to.red(), step), blend(from.green(), to.green(), step),
                                    blend(from.blue(), to.blue(), step)));
    }
    for (int y = 0; y < kPictureSize; ++y) {
        uchar* row = picture.scanLine(y);
        for (int x = 0; x < kPictureSize; ++x)
            row[x] = uchar((x + y) / kBandWidth);
    }
    return picture;
}

// The font of the panel's labels and the OK button.
QFont smallBold()
{
    QFont f = windowFont();
    f.setPixelSize(9);
    f.setBold(true);
    return f;
}

QLabel* panelLabel(QFrame* panel, const char* name, const QString& text)
{
    auto* label = new QLabel(text, panel);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(smallBold());
    return label;
}

}  // namespace

AboutDialog::AboutDialog(QWidget* parent) : FixedDialog(QStringLiteral("About"), 306, 165, parent)
{
    setObjectName(QStringLiteral("AboutDialog"));
    setCentredOnScreen(true);
    QPalette grey = palette();
    grey.setColor(QPalette::Window, kActiveBorder);
    grey.setColor(QPalette::WindowText, Qt::black);
    setPalette(grey);

    // A lowered outer bevel around a raised inner one: an etched groove.
    frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setGeometry(7, 7, 292, 122);
    frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
    frame->setLineWidth(1);
    frame->setMidLineWidth(0);
    QPalette bevels = grey;
    bevels.setColor(QPalette::Dark, kBevelShadow);
    bevels.setColor(QPalette::Light, kBevelHighlight);
    frame->setPalette(bevels);
    frame->setAutoFillBackground(true);

    programIcon = new QLabel(frame);
    programIcon->setObjectName(QStringLiteral("programIcon"));
    programIcon->setGeometry(7, 7, 52, 52);
    programIcon->setScaledContents(true);
    programIcon->setPixmap(QPixmap::fromImage(programPicture()));

    productName = panelLabel(frame, "productName", QStringLiteral("Pixwell"));
    productName->move(72, 13);
    productName->adjustSize();

    versionLabel = panelLabel(frame, "versionLabel", QStringLiteral("Version 1.43"));
    versionLabel->move(72, 33);
    versionLabel->adjustSize();

    creditLabel = panelLabel(frame, "creditLabel", QStringLiteral("Pixwell by the Pixwell team"));
    creditLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    creditLabel->setGeometry(31, 65, 241, creditLabel->sizeHint().height());

    contactLabel = new LinkLabel(frame);
    contactLabel->setObjectName(QStringLiteral("contactLabel"));
    QFont contactFont = windowFont();
    contactFont.setBold(true);
    contactLabel->setFont(contactFont);
    contactLabel->setText(QStringLiteral("e-mail: ") + kAddress);
    contactLabel->setAddress(kAddress);
    contactLabel->setAlignment(Qt::AlignHCenter);
    contactLabel->setFontColor(Qt::black);
    contactLabel->setHighlightColor(Qt::blue);
    // The label is centred in the panel; a caption wider than its 130 pixels
    // widens it evenly both ways, so no end of the address is cut off.
    const int contactWidth = std::max(130, contactLabel->sizeHint().width());
    contactLabel->setGeometry(81 + (130 - contactWidth) / 2, 82, contactWidth, 13);

    commentsLabel = panelLabel(frame, "commentsLabel", QStringLiteral("Enjoy the screens of the Spectrum!"));
    commentsLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    commentsLabel->setWordWrap(true);
    commentsLabel->setGeometry(7, 101, 279, 13);

    okButton = new QPushButton(okGlyph(), QStringLiteral("OK"), this);
    okButton->setObjectName(QStringLiteral("okButton"));
    okButton->setGeometry(122, 135, 62, 25);
    okButton->setFont(smallBold());
    okButton->setDefault(true);
    // The only control that takes the focus, so it has it on every opening.
    okButton->setFocus();
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
}

void AboutDialog::handleKey(int key)
{
    if (key == Qt::Key_Escape)
        reject();
}

void AboutDialog::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    guarded(this, [this, key] { handleKey(key); });
    if (key != Qt::Key_Escape)
        FixedDialog::keyPressEvent(event);
}

}  // namespace pxw
