/*
 * Runs forms, images, image lists, timers and the application object against a headless host in
 * place of a real desktop. The tests drive the host by pumping its messages or advancing its
 * clock, then read back what it recorded: the form's frame, the message boxes shown and whether a
 * quit was posted. Painting and timer ticks therefore happen at known points, with no real
 * waiting.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/HeadlessHost.h"
#include "platform/library/ExtCtrls.h"
#include "platform/library/Forms.h"
#include "platform/library/ImgList.h"

namespace {

constexpr TPixel Red = RGBPixel(255, 0, 0);
constexpr TPixel Green = RGBPixel(0, 255, 0);

void Fill(TBitmap& b, int w, int h, TPixel p) {
  b.SetSize(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.ScanLine(y)[x] = p;
}

// A form that writes down the steps of its paints.
class TStepForm : public TForm {
 public:
  // The client size equals the bounds of the image in the paint test, so that the image can cover
  // the form completely.
  explicit TStepForm(TComponent* owner) : TForm(owner) {
    SetClientWidth(20);
    SetClientHeight(10);
    OnPaint = [this](TComponent*) { Steps.push_back("paint"); };
  }
  // The erase step is noted from the message and the paint step from the OnPaint event, which
  // makes their order visible in one list.
  void Dispatch(TMessage& message) override {
    if (message.Msg == WM_ERASEBKGND) Steps.push_back("erase");
    TForm::Dispatch(message);
  }
  std::vector<std::string> Steps;
};

class FormsTest : public ::testing::Test {
 protected:
  // Declared before the application, so it is built first and destroyed last. Each test gets a
  // fresh pair.
  THeadlessHost Desktop;
  TApplication App;
};

TEST_F(FormsTest, PaintErasesThenPaintsWhereNoOpaqueControlCovers) {
  TStepForm* form = nullptr;
  App.CreateForm(form);
  auto* image = new TImage(form);
  image->SetParent(form);
  image->SetBounds(0, 0, 20, 10);
  Fill(*image->Picture()->Bitmap(), 20, 10, Red);  // covers the form: opaque
  ASSERT_TRUE(image->ControlStyle().Contains(csOpaque));
  form->SetVisible(true);
  // Showing the form is followed by a pump, which delivers the pending paint before the steps are
  // read.
  Desktop.ProcessMessages();
  EXPECT_EQ(form->Steps, (std::vector<std::string>{"erase"}));  // no paint event under it
  EXPECT_EQ(form->Frame().Pixel(19, 9), Red);

  form->Steps.clear();
  image->SetVisible(false);
  Desktop.ProcessMessages();
  EXPECT_EQ(form->Steps, (std::vector<std::string>{"erase", "paint"}));

  // An image whose picture is smaller than itself is not opaque.
  Fill(*image->Picture()->Bitmap(), 5, 5, Green);
  // Only the bitmap was changed, by way of the picture; the image has to notice that 5 by 5 no
  // longer fills its 20 by 10.
  EXPECT_FALSE(image->ControlStyle().Contains(csOpaque));
}

TEST_F(FormsTest, ImageTakesThePictureSizeWhenAutoSized) {
  TImage image(nullptr);
  EXPECT_EQ(image.Width(), 105);
  image.SetAutoSize(true);
  // AutoSize is already on, so the image must follow a later change of the bitmap's size.
  Fill(*image.Picture()->Bitmap(), 75, 150, Red);
  EXPECT_EQ(image.Width(), 75);
  EXPECT_EQ(image.Height(), 150);
}

TEST_F(FormsTest, ImageListMasksTheMaskColourAndEmptiesOnResize) {
  TImageList list(nullptr);
  EXPECT_EQ(list.Width(), 16);
  list.SetWidth(2);
  list.SetHeight(1);
  TBitmap strip;
  Fill(strip, 4, 1, Red);
  strip.ScanLine(0)[1] = 0;                      // pure black
  // AddMasked returns the index of the first image added. A strip 4 wide with images 2 wide holds
  // two.
  EXPECT_EQ(list.AddMasked(strip, clBlack), 0);  // two images, side by side
  EXPECT_EQ(list.Count(), 2);
  TBitmap target;
  Fill(target, 2, 1, Green);
  list.Draw(target.Canvas(), 0, 0, 0);
  EXPECT_EQ(target.Pixel(0, 0), Red);
  EXPECT_EQ(target.Pixel(1, 0), Green);  // transparent
  list.Draw(target.Canvas(), 0, 0, 7);   // no such image: nothing
  list.SetMasked(false);
  // Turning masking off keeps the images already there, so the next strip starts at index 2.
  EXPECT_EQ(list.AddMasked(strip, clBlack), 2);
  list.Draw(target.Canvas(), 0, 0, 2);
  EXPECT_EQ(target.Pixel(1, 0), 0u);  // unmasked: black is drawn
  // Stored images have the old size, so a new height drops them all.
  list.SetHeight(2);
  EXPECT_EQ(list.Count(), 0);
  TBitmap narrow(1, 2);
  // One pixel is narrower than an image of 2, so nothing can be added.
  EXPECT_EQ(list.AddMasked(narrow, clBlack), -1);
}

TEST_F(FormsTest, TimerTicksEveryIntervalUntilDisabled) {
  TTimer timer(nullptr);
  int ticks = 0;
  timer.SetOnTimer([&](TComponent* sender) {
    EXPECT_EQ(sender, &timer);
    ++ticks;
  });
  Desktop.Clock().AdvanceSeconds(5);
  // A new timer is enabled and ticks once a second without further setup.
  EXPECT_EQ(ticks, 5);
  timer.SetInterval(500);
  Desktop.Clock().AdvanceSeconds(1);
  // At 500 ms one second brings two more ticks, 5 + 2 = 7.
  EXPECT_EQ(ticks, 7);
  timer.SetEnabled(false);
  Desktop.Clock().AdvanceSeconds(5);
  EXPECT_EQ(ticks, 7);
}

TEST_F(FormsTest, HandlerErrorsEndInTheErrorBoxAndTheProgramGoesOn) {
  App.SetTitle("モルヴェーン");
  TTimer timer(nullptr);
  timer.SetOnTimer([](TComponent*) { throw Exception("'X' のﾃﾞｰﾀ型が不正です"); });
  Desktop.Clock().AdvanceSeconds(2);
  // Two boxes for two seconds: the exception of the first tick neither stops the timer nor leaves
  // the clock's call.
  ASSERT_EQ(Desktop.Dialogs().Boxes().size(), 2u);
  EXPECT_EQ(Desktop.Dialogs().Boxes()[0].Text, "'X' のﾃﾞｰﾀ型が不正です.");
  EXPECT_EQ(Desktop.Dialogs().Boxes()[0].Caption, "モルヴェーン");
  EXPECT_EQ(Desktop.Dialogs().Boxes()[0].Flags, MB_OK | MB_ICONERROR);
}

TEST_F(FormsTest, ErrorBoxAppendsAFullStopAfterCharactersAboveIt) {
  struct Case {
    const char* message;
    const char* shown;
  };
  // The last character is compared with the full stop by its code. The slash comes directly after
  // it and gets a stop; the exclamation mark and the closing bracket come before it and get none.
  // An empty message stays empty.
  const Case cases[] = {
      {"no such key", "no such key."},
      {"ends with a stop.", "ends with a stop."},
      {"ends with a bang!", "ends with a bang!"},
      {"(bracket)", "(bracket)"},
      {"slash/", "slash/."},
      {"ｷｰ Morvane の作成に失敗しました", "ｷｰ Morvane の作成に失敗しました."},
      {"", ""},
  };
  for (const Case& c : cases) App.ShowException(Exception(c.message));
  ASSERT_EQ(Desktop.Dialogs().Boxes().size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(Desktop.Dialogs().Boxes()[i].Text, cases[i].shown) << cases[i].message;
}

TEST_F(FormsTest, CloseOfTheMainFormEndsTheApplication) {
  TForm* form = nullptr;
  App.CreateForm(form);
  ASSERT_EQ(App.MainForm(), form);
  int closes = 0;
  // The handler answers through the action reference; caNone keeps the form and the application
  // going, and leaving the action alone lets the close proceed.
  form->OnClose = [&](TComponent*, TCloseAction& action) {
    if (++closes == 1) action = caNone;  // the first request is refused
  };
  form->Close();
  EXPECT_FALSE(App.Terminated());
  form->Close();
  EXPECT_TRUE(App.Terminated());
  EXPECT_TRUE(Desktop.Messages().QuitPosted());
}

struct TSeeingForm : TForm {
  // Compares the caller's variable with this while construction is still under way, so it is true
  // only if CreateForm assigned the reference beforehand.
  explicit TSeeingForm(TComponent* owner) : TForm(owner) { SawItself = Seen == this; }
  static inline TSeeingForm* Seen = nullptr;
  bool SawItself = false;
};

struct TFailingForm : TForm {
  explicit TFailingForm(TComponent* owner) : TForm(owner) { throw Exception("broken"); }
};

TEST_F(FormsTest, CreateFormSetsTheReferenceBeforeTheConstructorRuns) {
  App.CreateForm(TSeeingForm::Seen);
  EXPECT_TRUE(TSeeingForm::Seen->SawItself);

  TFailingForm* failing = nullptr;
  EXPECT_THROW(App.CreateForm(failing), Exception);
  // The reference was set before the constructor threw, so CreateForm must put it back to null
  // rather than leave it pointing at a dead form.
  EXPECT_EQ(failing, nullptr);
  // The first form created remains the main form; the failed one does not take its place.
  EXPECT_EQ(App.MainForm(), TSeeingForm::Seen);
}

}  // namespace
