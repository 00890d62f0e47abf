// One tick of each polling timer of the program: the runner's Knopka (every
// 100 ms) and the editor's Proverka (every 10 ms), on the five windows created
// as the program creates them, on Qt's offscreen platform, with the window and
// the button it enables or disables on screen. "events" counts the events a
// tick sends to the button, "repaints" the paint events that follow.
//
//   /0, /1  the polled state held at 0 (button disabled) or 1 (enabled): the
//           idle tick, which must send no event and cause no repaint
//   /2      the state changing at every tick, each followed by a round of the
//           event loop: what a tick would cost if it repainted every time

#include "app/PlatformNoise.h"
#include "app/Windows.h"
#include "editor/Unit1.h"
#include "platform/Application.h"
#include "platform/Fonts.h"
#include "runner/Unit3.h"

#include <QApplication>
#include <QEvent>
#include <benchmark/benchmark.h>

#include <functional>

namespace {

// Counts the events a widget receives, paint events apart.
class EventCounter : public QObject {
public:
    explicit EventCounter(QWidget* watched) : watched_(watched) {
        watched_->installEventFilter(this);
    }
    ~EventCounter() override { watched_->removeEventFilter(this); }

    long Events = 0;
    long Paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        ++Events;
        if (event->type() == QEvent::Paint) {
            ++Paints;
        }
        return false;
    }

private:
    QWidget* watched_;
};

void MeasureTicks(benchmark::State& state, TForm* window, std::int32_t& polled, QWidget* button,
                  const std::function<void()>& tick) {
    const bool changing = state.range(0) == 2;
    window->Show();
    button->show();
    polled = changing ? 0 : static_cast<std::int32_t>(state.range(0));
    tick();
    QApplication::processEvents();
    EventCounter counter(button);
    for (auto _ : state) {
        if (changing) {
            polled = 1 - polled;
        }
        tick();
        if (changing) {
            QApplication::processEvents();
        }
    }
    QApplication::processEvents();
    const double ticks = static_cast<double>(state.iterations());
    state.counters["events"] = static_cast<double>(counter.Events - counter.Paints) / ticks;
    state.counters["repaints"] = static_cast<double>(counter.Paints) / ticks;
    state.SetLabel(changing ? "changing" : polled != 0 ? "held enabled" : "held disabled");
    polled = 0;
    tick();
    button->hide();
    window->Hide();
}

void KnopkaTick(benchmark::State& state) {
    MeasureTicks(state, Form3, Form3->ChosenAnswer, Form3->Button1, [] { Form3->Knopka(); });
}
BENCHMARK(KnopkaTick)->DenseRange(0, 2);

void ProverkaTick(benchmark::State& state) {
    MeasureTicks(state, Form1, Form1->DraftCorrect, Form1->Button3, [] { Form1->Proverka(); });
}
BENCHMARK(ProverkaTick)->DenseRange(0, 2);

} // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    FilterOffscreenNoise();
    QApplication qtApplication(argc, argv);
    LoadFonts();
    TApplication application(QString::fromLocal8Bit(argv[0]));
    CreateWindows(application);
    QApplication::processEvents();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    DeleteWindows();
    return 0;
}
