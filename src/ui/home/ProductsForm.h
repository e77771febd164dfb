// The catalogue of the application's features: a searchable, grouped list of tiles.
#pragma once

#include <QPushButton>

#include <string>
#include <vector>
#include "ui/wallet/WalletWidgets.h"

#include "ui/base/BaseForm.h"
#include "ui/shell/ScreenPorts.h"

class QLabel;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;

namespace norvex::ui {

// One tile: a title and a description; Tag 1 marks it as shown only in "See all" mode.
class TProductItemFrame : public TLayoutButton {
 public:
  explicit TProductItemFrame(QWidget* Parent = nullptr);
  void SetContent(const QString& Title, const QString& Description);
  // Title and description, lower case, for the search.
  QString GetContentText() const;
  // Which corners of the group's card this tile rounds: "top", "bottom", "all" or "none".
  void SetCorners(const char* Corners);
  std::string Corners() const { return FCorners; }
  bool LineVisible() const;

  int Tag = 0;
  QLabel* lblTitleAsset;
  QLabel* Label1;
  QWidget* Line;

 private:
  std::string FCorners = "none";
};

class TProductsForm : public TBaseForm, public INetworkScreen {
 public:
  explicit TProductsForm(QWidget* Parent = nullptr);
  void SetNetwork(const std::string& Network) override;
  void SetSeeAll(bool Value);
  void Filter(const QString& Text);
  bool SeeAll() const { return FSeeAll; }
  // The tiles shown now, top first.
  std::vector<TProductItemFrame*> VisibleTiles() const;

  QScrollArea* VertScrollBox;
  QLabel* lblTitle;
  QLineEdit* SearchEdit;
  QPushButton* ClearEditButton1;
  QLabel* lblNew;
  QPushButton* lblNewSeeAll;
  QWidget* ScrollView;
  QPushButton* MenuLayout;
  TProductItemFrame* ImportItem;
  TProductItemFrame* StorageItem;
  TProductItemFrame* NodeItem;
  TProductItemFrame* PaymentsItem;
  TProductItemFrame* ContractsItem;
  TProductItemFrame* TokensItem;
  TProductItemFrame* CoinGameItem;
  TProductItemFrame* StakingItem;
  TProductItemFrame* wKOBItem;
  TProductItemFrame* VeROVItem;
  TProductItemFrame* JOVSwapItem;
  TProductItemFrame* NFTItem;

 protected:
  void showEvent(QShowEvent* Event) override;

 private:
  void ApplyCorners();
  std::vector<TProductItemFrame*> FInView;
  std::string FNetwork;
  bool FSeeAll = false;
  QVBoxLayout* FContent;
};

}  // namespace norvex::ui
