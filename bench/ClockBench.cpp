// The hot paths of a running clock: a label paint, the tick of a second in
// which the minute has not changed, and a minute change with its repaint at
// each scale.
#include <benchmark/benchmark.h>

#include "app/Morvane.h"
#include "controls/BMPLabel.h"
#include "core/ClockTick.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/library/Forms.h"
#include "res/Artwork.h"

namespace {

class TFrameParent : public TWinControl {
 public:
  TFrameParent() : TWinControl(nullptr) {
    SetBounds(0, 0, 75, 150);
    SetColor(clBlack);
  }
};

void BM_LabelPaint(benchmark::State& state) {
  TFrameParent parent;
  auto* label = new TBitmapLabel(&parent);
  label->SetParent(&parent);
  label->SetBounds(7, 102, 60, 26);
  label->SetAutoSize(false);
  TBitmap* strip = label->BaseBitmap();
  strip->SetSize(132, 30);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 132; ++x) strip->ScanLine(y)[x] = RGBPixel(x, y, 200);
  label->SetBitmapString("0123456789:");
  label->SetCaption("12:35");
  label->SetStretchMode({smHorizontal, smVertical});
  TBitmap frame(75, 150);
  for (auto _ : state) {
    label->PaintTo(frame, frame.BoundsRect());
    benchmark::DoNotOptimize(frame.ScanLine(110));
  }
}
BENCHMARK(BM_LabelPaint);

void BM_TickSameMinute(benchmark::State& state) {
  THeadlessHost desktop;
  desktop.Clock().SetLocalTime(TDateTime{2026, 12, 20, 12, 35, 10, 0});
  for (auto _ : state) benchmark::DoNotOptimize(ClockTick(35));
}
BENCHMARK(BM_TickSameMinute);

// A minute of the running clock on a monitor of a density: 59 idle ticks and
// one minute change, whose new pose and texts are painted and presented,
// enlarged to the screen's pixels.
void BM_MinuteOfTheClock(benchmark::State& state) {
  const int scale = static_cast<int>(state.range(0));
  THeadlessHost desktop;
  desktop.SetResources(ArtworkResources());
  desktop.Clock().SetLocalTime(TDateTime{2026, 12, 20, 12, 35, 30, 0});
  const TRect monitor = Rect(0, 0, TScreen::Width * scale, TScreen::Height * scale);
  desktop.Screen().SetMonitors({TMonitor{monitor, monitor, double(scale), true}});
  TApplication application;
  desktop.Messages().OnSession([&] {
    for (auto _ : state) desktop.Clock().AdvanceSeconds(60);
  });
  MorvaneMain();
  state.counters["screen pixels"] = 75.0 * 150 * scale * scale;
}
BENCHMARK(BM_MinuteOfTheClock)->Arg(1)->Arg(2)->Arg(3);

}  // namespace

BENCHMARK_MAIN();
