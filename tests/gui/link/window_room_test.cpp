// The room every secondary window keeps on its screen: the placement rule as a table,
// and windows on the offscreen screen.
#include <QDialog>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>
#include <QtTest>

#include "gui/link/window_room.h"

using namespace kalto;

// Exercises the placement rule in two ways: placeInsideRoom as a pure function fed from a data
// table, and keepInsideScreen on real dialogs shown on the primary screen.
class WindowRoomTest : public QObject {
    Q_OBJECT
private slots:
    void placementStaysInsideTheRoom_data() {
        QTest::addColumn<QRect>("room");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("wanted");
        QTest::addColumn<QRect>("placed");
        // The first three rows use a plain screen as the room; the last two use a room that starts
        // 30 pixels down, so clamping to its top-left corner gives y = 30, not 0.
        const QRect screen(0, 0, 1280, 800);
        const QRect belowPanel(0, 30, 1366, 738);
        QTest::newRow("fits where wanted") << screen << QSize(600, 400) << QPoint(100, 100) << QRect(100, 100, 600, 400);
        // Moved up so the bottom edge, frame included, meets the room: 800 - 710 - 40 = 50; x
        // stays 100 because 100 + 1072 + 8 = 1180 still fits in 1280.
        QTest::newRow("below the screen moves up") << screen << QSize(1072, 710) << QPoint(100, 69)
                                                   << QRect(100, 50, 1072, 710);
        // The right edge, frame included, meets the room: 1280 - 600 - 8 = 672.
        QTest::newRow("right of the screen moves left") << screen << QSize(600, 400) << QPoint(900, 10)
                                                        << QRect(672, 10, 600, 400);
        QTest::newRow("above and left of the room") << belowPanel << QSize(600, 400) << QPoint(-50, 0)
                                                    << QRect(0, 30, 600, 400);
        // Shrunk to the room less the frame: 1366 - 8 = 1358 and 738 - 40 = 698, then placed at
        // the room's corner.
        QTest::newRow("larger than the room shrinks") << belowPanel << QSize(1600, 900) << QPoint(300, 300)
                                                      << QRect(0, 30, 1358, 698);
    }
    void placementStaysInsideTheRoom() {
        QFETCH(QRect, room);
        QFETCH(QSize, size);
        QFETCH(QPoint, wanted);
        QFETCH(QRect, placed);
        // QSize(8, 40) is the frame added to the client size when testing fit; every expected
        // rectangle in the table leaves exactly that much room.
        QCOMPARE(placeInsideRoom(room, QSize(8, 40), size, wanted), placed);
    }

    void aWindowLargerThanTheScreenOpensInsideIt() {
        const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
        QDialog window;
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(new QLabel(QStringLiteral("contents"), &window));
        // Made larger than the available geometry before keepInsideScreen runs, so the helper has
        // to shrink it.
        window.resize(room.width() + 300, room.height() + 200); // sized in code for a larger screen
        keepInsideScreen(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Checked against frameGeometry, so the title bar and borders must also lie inside the
        // room.
        QVERIFY(room.contains(window.frameGeometry()));
        QVERIFY(window.width() < room.width() && window.height() < room.height());
        // Shown again after the operator moved it off the screen: back inside.
        window.hide();
        // Ten pixels from the bottom-right corner, so nearly the whole window is off the screen
        // before it is shown again.
        window.move(room.right() - 10, room.bottom() - 10);
        window.show();
        QVERIFY(room.contains(window.frameGeometry()));
    }

    void aSmallDialogIsAsWideAsItsTitle() {
        QDialog window;
        window.setWindowTitle(QStringLiteral("Change Radiometer Network Settings"));
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(new QLabel(QStringLiteral("IP"), &window));
        keepInsideScreen(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Only a short label, so without the rule the dialog would be narrower than its long title
        // needs.
        QVERIFY(window.width() >= titleBarWidth(window));
    }
};

QTEST_MAIN(WindowRoomTest)
#include "window_room_test.moc"
