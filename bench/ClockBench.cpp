// The two hot paths of a running clock: a label paint, and the tick of a
// second in which the minute has not changed.
#include <benchmark/benchmark.h>

#include "controls/BMPLabel.h"
#include "core/ClockTick.h"
#include "platform/headless/HeadlessHost.h"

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

}  // namespace

BENCHMARK_MAIN();
