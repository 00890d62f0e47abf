/*
 * Tests when polls tick and how the animated picture repaints. The poll tests count the ticks of
 * TTimer objects, let those due at creation pass, then run handlers through Invoke and check that
 * a finished handler brings one tick to a running poll. The picture test decodes the same file on
 * its own, compares its scaled frames with what the window system shows, and records paint regions
 * through an event filter to tell whole repaints from partial ones.
 */
#include "support/GuiTest.h"

#include <QEventLoop>
#include <QImageReader>
#include <QPaintEvent>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <set>
#include <vector>

namespace {

// A poll and the number of its ticks.
struct CountedPoll {
    explicit CountedPoll(int interval) : Timer(&owner, interval) {
        // The handler holds this, so a CountedPoll has to stay where it was built; its QObject
        // member already rules out copying.
        Timer.OnTimer = [this] { ++Ticks; };
    }

    // Declared before Timer, which is given its address: members are built in this order and
    // destroyed in reverse, so the owner outlives the timer.
    QObject owner;
    TTimer Timer;
    int Ticks = 0;
};

// Lets the ticks due at creation pass, then counts from zero.
void Settle(std::initializer_list<CountedPoll*> polls) {
    // 60 ms is twice the longest interval used here, 30 ms.
    QTest::qWait(60);
    for (CountedPoll* poll : polls) {
        poll->Ticks = 0;
    }
}

TEST(PollTest, TicksOnceAfterAHandlerAndSleepsWhileNoneRuns) {
    CountedPoll fast(10);
    CountedPoll slow(30);
    Settle({&fast, &slow});

    // Ticking freely, the polls would count about ten and three in this time.
    QTest::qWait(100);
    EXPECT_EQ(fast.Ticks, 0) << "no handler ran, so nothing can have changed";
    EXPECT_EQ(slow.Ticks, 0);

    Invoke([] {});
    ASSERT_TRUE(WaitUntil([&] { return fast.Ticks > 0 && slow.Ticks > 0; }));
    QTest::qWait(100);
    EXPECT_EQ(fast.Ticks, 1) << "a poll's own tick gives no poll a reason to look again";
    EXPECT_EQ(slow.Ticks, 1);
}

TEST(PollTest, TicksWhileAHandlerRunsTheEventLoopAndAgainAfterIt) {
    CountedPoll poll(10);
    Settle({&poll});

    int ticksInside = 0;
    Invoke([&] {
        // As a modal dialog does.
        WaitUntil([&] { return poll.Ticks > 0; });
        // Read before the handler returns, because its end is a reason for one more tick, which
        // makes the total of 2 below.
        ticksInside = poll.Ticks;
    });
    EXPECT_EQ(ticksInside, 1) << "a tick comes while the handler waits";
    EXPECT_TRUE(WaitUntil([&] { return poll.Ticks == 2; }))
        << "the handler may have changed the state after its dialog";
}

TEST(PollTest, StoppedPollHoldsItsTicksUntilStartedAgain) {
    CountedPoll poll(10);
    Settle({&poll});

    poll.Timer.stop();
    EXPECT_FALSE(poll.Timer.isActive());
    // This handler would give a running poll its tick. The count stays 0 while the timer is
    // stopped, and the 1 expected below comes after start() with no further handler.
    Invoke([] {});
    QTest::qWait(60);
    EXPECT_EQ(poll.Ticks, 0);

    poll.Timer.start();
    EXPECT_TRUE(poll.Timer.isActive());
    EXPECT_EQ(poll.Timer.interval(), 10);
    EXPECT_TRUE(WaitUntil([&] { return poll.Ticks == 1; }));
}

// Records the parts of a widget that each paint event repaints.
class PaintRecorder : public QObject {
public:
    explicit PaintRecorder(QWidget* watched) { watched->installEventFilter(this); }

    std::vector<QRegion> Regions;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            Regions.push_back(static_cast<QPaintEvent*>(event)->region());
        }
        // False passes the event on, so the widget still paints.
        return false;
    }
};

// The picture's frames as the control shows them: scaled to its size.
std::vector<QImage> ScaledFrames(const QString& picture, QSize size) {
    std::vector<QImage> frames;
    QImageReader reader(picture);
    // Each read() gives the next frame, and a null image after the last one or on failure, so an
    // unreadable picture yields no frames.
    for (QImage frame = reader.read(); !frame.isNull(); frame = reader.read()) {
        // Images of different formats never compare equal, so the grabbed image is converted to
        // this format too.
        frames.push_back(frame.scaled(size).convertToFormat(QImage::Format_RGB32));
    }
    return frames;
}

TEST(PictureTest, FramesRepaintOnlyWhatChangedAndAddUpToWholeFrames) {
    const QString picture = QStringLiteral(":/zet/picture.gif");
    QWidget window;
    window.setFixedSize(500, 400);
    auto* image = new TImage(&window, 20, 10, 417, 321, picture);
    const std::vector<QImage> frames = ScaledFrames(picture, image->size());
    ASSERT_EQ(frames.size(), 4u);
    // Installed before show(), or the first paint, which must cover everything, would be missed.
    PaintRecorder recorder(image);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // What the window shows, read back from the window system, is always one
    // whole frame, though later frames repaint only parts; and it moves on.
    std::set<std::size_t> seen;
    const auto showsAFrame = [&] {
        const QImage shown = window.screen()
                                 ->grabWindow(window.winId(), image->x(), image->y(),
                                              image->width(), image->height())
                                 .toImage()
                                 .convertToFormat(QImage::Format_RGB32);
        for (std::size_t frame = 0; frame < frames.size(); ++frame) {
            if (shown == frames[frame]) {
                seen.insert(frame);
                return true;
            }
        }
        return false;
    };
    for (int look = 0; look < 12; ++look) {
        EXPECT_TRUE(WaitUntil(showsAFrame, 200)) << look;
        QTest::qWait(45);
    }
    EXPECT_GT(seen.size(), 1u);

    ASSERT_GE(recorder.Regions.size(), 3u);
    const QRegion whole(image->rect());
    EXPECT_EQ(recorder.Regions.front(), whole) << "the first paint shows the whole frame";
    int partial = 0;
    for (std::size_t paint = 1; paint < recorder.Regions.size(); ++paint) {
        EXPECT_FALSE(recorder.Regions[paint].isEmpty()) << paint;
        // Adds 1 for a region smaller than the picture. Some later paints may be whole, but not
        // all of them.
        partial += recorder.Regions[paint] != whole;
    }
    EXPECT_GT(partial, 0) << "the next frame repaints only what differs from the one before";
}

} // namespace
