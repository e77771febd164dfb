// The trends screen's two choosers: the indicator and the candle timeframe. Closing by a choice,
// by a tap beside the texts or by the Back key reports the choice once; none (0) is never
// reported.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/dex/DexOverlays.h"

namespace norvex::ui {

class TTextButton;

// A grid of choice texts; the chosen one is marked.
class TDEXChoiceFrame : public TDEXOverlayFrame {
 public:
  uint8_t Choice() const { return FChoice; }
  // The text of a value, or null.
  TTextButton* ChoiceText(uint8_t Value) const;

 protected:
  struct TChoice {
    const char* Name;
    const char* Caption;
  };
  // Rows of three; value = place in the list + 1.
  TDEXChoiceFrame(const char* Name, const std::vector<TChoice>& Choices);
  void Mark(uint8_t Value);
  void ShowChoices(QWidget* Form);
  void AfterClose() override;
  virtual void Report(uint8_t Value) = 0;

  uint8_t FChoice = 0;

 private:
  std::vector<TTextButton*> FTexts;
};

class TIndicatorsFrame : public TDEXChoiceFrame, public IDEXIndicatorsOverlay {
 public:
  TIndicatorsFrame();
  void Show(QWidget* Form) override;
  void SetIndicator(uint8_t AIndicator) override;

 protected:
  void Report(uint8_t Value) override;
};

class TTimeframesFrame : public TDEXChoiceFrame, public IDEXTimeframesOverlay {
 public:
  TTimeframesFrame();
  void Show(QWidget* Form) override;
  void SetTimeframe(uint8_t ATimeframe) override;

 protected:
  void Report(uint8_t Value) override;
};

}  // namespace norvex::ui
