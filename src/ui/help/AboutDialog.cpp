#include "ui/help/AboutDialog.h"

#include "ui/platform/Glyphs.h"

#include "ui/platform/Application.h"
#include "ui/platform/Guard.h"
#include "ui/platform/Labels.h"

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

TAboutBox::TAboutBox(QWidget* parent) : FixedDialog(QStringLiteral("About"), 306, 165, parent)
{
    setObjectName(QStringLiteral("AboutBox"));
    QPalette grey = palette();
    grey.setColor(QPalette::Window, kActiveBorder);
    grey.setColor(QPalette::WindowText, Qt::black);
    setPalette(grey);

    // A lowered outer bevel around a raised inner one: an etched groove.
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(7, 7, 292, 122);
    Panel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Panel1->setLineWidth(1);
    Panel1->setMidLineWidth(0);
    QPalette bevels = grey;
    bevels.setColor(QPalette::Dark, kBevelShadow);
    bevels.setColor(QPalette::Light, kBevelHighlight);
    Panel1->setPalette(bevels);
    Panel1->setAutoFillBackground(true);

    ProgramIcon = new QLabel(Panel1);
    ProgramIcon->setObjectName(QStringLiteral("ProgramIcon"));
    ProgramIcon->setGeometry(7, 7, 52, 52);
    ProgramIcon->setScaledContents(true);
    ProgramIcon->setPixmap(QPixmap::fromImage(programPicture()));

    ProductName = panelLabel(Panel1, "ProductName", QStringLiteral("Pixwell"));
    ProductName->move(72, 13);
    ProductName->adjustSize();

    Version = panelLabel(Panel1, "Version", QStringLiteral("Version 1.43"));
    Version->move(72, 33);
    Version->adjustSize();

    Credit = panelLabel(Panel1, "Credit", QStringLiteral("Pixwell by the Pixwell team"));
    Credit->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Credit->setGeometry(31, 65, 241, Credit->sizeHint().height());

    Contact = new TLinkLabel(Panel1);
    Contact->setObjectName(QStringLiteral("Contact"));
    QFont contactFont = windowFont();
    contactFont.setBold(true);
    Contact->setFont(contactFont);
    Contact->setText(QStringLiteral("e-mail: ") + kAddress);
    Contact->setAddress(kAddress);
    Contact->setAlignment(Qt::AlignHCenter);
    Contact->setFontColor(Qt::black);
    Contact->setHighlightColor(Qt::blue);
    // The label is centred in the panel; a caption wider than its 130 pixels
    // widens it evenly both ways, so no end of the address is cut off.
    const int contactWidth = std::max(130, Contact->sizeHint().width());
    Contact->setGeometry(81 + (130 - contactWidth) / 2, 82, contactWidth, 13);

    Comments = panelLabel(Panel1, "Comments", QStringLiteral("Enjoy the screens of the Spectrum!"));
    Comments->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Comments->setWordWrap(true);
    Comments->setGeometry(7, 101, 279, 13);

    OKButton = new QPushButton(okGlyph(), QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setGeometry(122, 135, 62, 25);
    OKButton->setFont(smallBold());
    OKButton->setDefault(true);
    // The only control that takes the focus, so it has it on every opening.
    OKButton->setFocus();
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
}

void TAboutBox::FormKeyDown(int key)
{
    if (key == Qt::Key_Escape)
        reject();
}

void TAboutBox::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    guarded(this, [this, key] { FormKeyDown(key); });
    if (key != Qt::Key_Escape)
        FixedDialog::keyPressEvent(event);
}

}  // namespace pxw
