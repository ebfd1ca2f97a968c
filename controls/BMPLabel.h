// TBitmapLabel: a windowless label that draws its caption with glyph cells
// copied out of one bitmap, the glyph strip. The k-th character of
// BitmapString names the k-th cell of the strip from the left.
#pragma once

#include <memory>
#include <string>

#include "platform/library/Controls.h"

enum TStretchModeItem { smHorizontal, smVertical };
using TStretchMode = TSet<TStretchModeItem>;

class TBitmapLabel : public TGraphicControl {
 public:
  explicit TBitmapLabel(TComponent* owner);
  ~TBitmapLabel() override;

  // Sizes the control to its rendered caption at each paint. Never on
  // together with a stretch mode: each write clears the other.
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool value);

  // The strip. The control keeps its own bitmap: a write copies the picture.
  TBitmap* BaseBitmap() const { return FBaseBitmap.get(); }
  void SetBaseBitmap(TBitmap* value);

  const std::string& BitmapString() const { return FBitmapString; }
  void SetBitmapString(const std::string& value);

  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& value);

  TStretchMode StretchMode() const { return FStretchMode; }
  void SetStretchMode(TStretchMode value);

  int CellWidth() const { return FCellWidth; }
  int CellHeight() const { return FCellHeight; }

  void Dispatch(TMessage& message) override;

 protected:
  void Paint() override;

 private:
  void UpdateCellSize();

  bool FAutoSize = true;
  std::unique_ptr<TBitmap> FBaseBitmap;
  std::string FBitmapString;
  std::string FCaption;
  TStretchMode FStretchMode;
  int FCellWidth = 0;
  int FCellHeight = 0;
};
