// The grid's cell and header texts, laid out once and drawn many times, look exactly as
// QPainter::drawText draws them: aligned right or centred, at the top or centred vertically (the
// headers, whose rows can be lower than a line), clipped when too wide or too high, in the font of
// the moment and the layout direction of the painter.
#include "ui/main/channel_grid_paint.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

using namespace qm54;

namespace {

QImage Blank()
{
    QImage image(160, 60, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

struct Draw {
    QRect rect;
    Qt::Alignment alignment;
    QString text;
};

// The same draws, once through CellTexts and once through QPainter::drawText.
std::pair<QImage, QImage> Paint(CellTexts& texts, const std::vector<Draw>& draws, const QFont& font,
                                Qt::LayoutDirection direction)
{
    QImage ours = Blank(), qt = Blank();
    QPainter a(&ours), b(&qt);
    for (QPainter* p : {&a, &b}) {
        p->setFont(font);
        p->setLayoutDirection(direction);
    }
    for (const Draw& d : draws) {
        texts.Draw(&a, d.rect, d.alignment, d.text);
        b.drawText(d.rect, int(d.alignment | Qt::TextSingleLine), d.text);
    }
    return {ours, qt};
}

}  // namespace

class CellTextsTest : public QObject {
    Q_OBJECT

private slots:
    void drawsAsDrawTextDoes_data();
    void drawsAsDrawTextDoes();
    void aTextLaidOutInOneFontIsNotReusedInAnother();
};

void CellTextsTest::drawsAsDrawTextDoes_data()
{
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    for (int direction : {int(Qt::LeftToRight), int(Qt::RightToLeft)})
        for (int horizontal : {int(Qt::AlignRight), int(Qt::AlignHCenter)}) {
            const char* side = horizontal == Qt::AlignRight ? "right" : "centred";
            const char* way = direction == Qt::LeftToRight ? "ltr" : "rtl";
            const int top = horizontal | Qt::AlignTop;
            QTest::addRow("%s %s fits", way, side) << direction << top << "161.00000" << 90 << 17;
            QTest::addRow("%s %s clipped", way, side) << direction << top << "161.00000 Duplex" << 30 << 17;
            QTest::addRow("%s %s one letter", way, side) << direction << top << "W" << 21 << 17;
            QTest::addRow("%s %s empty", way, side) << direction << top << "" << 40 << 17;
        }
    // The header captions: centred both ways, in a row higher than the line, one lower (clipped
    // at top and bottom) and one of an odd height.
    const int centre = Qt::AlignCenter;
    QTest::addRow("centred high row") << int(Qt::LeftToRight) << centre << "Rx Freq" << 70 << 17;
    QTest::addRow("centred low row") << int(Qt::LeftToRight) << centre << "CTCSS" << 70 << 9;
    QTest::addRow("centred odd row") << int(Qt::LeftToRight) << centre << "12" << 25 << 16;
    QTest::addRow("centred rtl too wide") << int(Qt::RightToLeft) << centre << "Tx Power Level" << 30 << 17;
    QTest::addRow("bottom") << int(Qt::LeftToRight) << int(Qt::AlignBottom | Qt::AlignLeft) << "Ch" << 40 << 14;
}

void CellTextsTest::drawsAsDrawTextDoes()
{
    QFETCH(int, direction);
    QFETCH(int, alignment);
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(int, height);
    CellTexts texts;
    // The second and third draws reuse the layout of the first, elsewhere and in another width.
    const auto align = Qt::Alignment(alignment);
    const std::vector<Draw> draws = {{QRect(3, 2, width, height), align, text},
                                     {QRect(40, 21, width, height), align, text},
                                     {QRect(7, 40, width + 11, height), align, text}};
    const auto [ours, qt] = Paint(texts, draws, QFont(), Qt::LayoutDirection(direction));
    QCOMPARE(ours, qt);
}

void CellTextsTest::aTextLaidOutInOneFontIsNotReusedInAnother()
{
    CellTexts texts;
    const std::vector<Draw> draws = {{QRect(3, 2, 120, 17), Qt::AlignHCenter | Qt::AlignTop, "Prpgm"}};
    QFont big;
    big.setPointSize(big.pointSize() + 4);
    Paint(texts, draws, QFont(), Qt::LeftToRight);
    const auto [ours, qt] = Paint(texts, draws, big, Qt::LeftToRight);
    QCOMPARE(ours, qt);
}

QTEST_MAIN(CellTextsTest)
#include "cell_texts_test.moc"
