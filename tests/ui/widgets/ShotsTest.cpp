/*
 * Pictures the text frames, message cards, toast, number column and focused button in every shot
 * language and scale, and measures them in the same pass. Each picture test loops over
 * test::kShotLanguages and test::kShotScales, sets the language, builds its widget and hands it to
 * test::TakeShot. The problems a shot returns are collected with their language and asserted empty
 * after the loops, so one bad combination does not hide the others. MessageCardAnswersOnce takes
 * no picture: it checks what a card answers and that it is freed afterwards.
 */
#include <gmock/gmock.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include "text/TextTable.h"
#include "ui/ShotSupport.h"
#include "ui/anim/SteppedDriver.h"
#include "ui/resources/Fonts.h"
#include "ui/style/FocusRing.h"
#include "ui/style/Style.h"
#include "ui/widgets/LinkLabel.h"
#include "ui/widgets/MessageWindow.h"
#include "ui/widgets/TextFrame.h"
#include "ui/widgets/ToastWindow.h"

namespace norvex::ui {
namespace {

using ::testing::IsEmpty;

// With 20 on both sides, a frame of 306 belongs to a page 346 wide.
constexpr int kPageSide = 20;  // the screens' side margin: a text frame 306 wide
const QColor kLinkColor(0xFF, 0x6F, 0x06);

// Google Test builds a new fixture for each test, so the font, style and site calls run again
// before every test body and have to bear repetition.
class ShotsTest : public ::testing::Test {
 protected:
  ShotsTest() {
    InstallPlatformFont("Acrom");
    LoadAppStyle();
    SetTextSites({"https://norvex.network", "https://storage.norvex.network"});
  }
};

// A page as the agreement screens lay it out, with one text frame per agreement text.
struct TAgreementPage : QWidget {
  TAgreementPage() {
    // Style sheet selectors match properties when a widget is polished, so the property goes in
    // before the page is first shown; a later change would need a re-polish.
    setProperty("surface", "page");
    setAttribute(Qt::WA_StyledBackground);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kPageSide, kPageSide, kPageSide, kPageSide);
    for (int id : {303, 304, 305, 316}) {
      auto* frame = new TTextFrame(this);
      // The id becomes part of the name, so 303 gives "TextFrame303", the name the shot below asks
      // for.
      frame->setObjectName(QStringLiteral("TextFrame%1").arg(id));
      // Every frame reports into the one Clicked list, which is why a test has to empty it before
      // it clicks in the next frame.
      frame->SetLinkProc([this](const std::string& Link) { Clicked.push_back(Link); });
      frame->SetLinkText(GetText(id), kLinkColor);
      layout->addWidget(frame);
      Frames.push_back(frame);
    }
    // The stretch takes the spare height, so the frames are not pulled apart to fill the page.
    layout->addStretch(1);
  }
  // Children of the page, which deletes them; these pointers are good only while the page lives.
  std::vector<TTextFrame*> Frames;
  std::vector<std::string> Clicked;
};

TEST_F(ShotsTest, AgreementTextsWrapWholeAndEveryLinkHitsWhereItWrapped) {
  std::vector<std::string> problems;
  for (const char* lang : test::kShotLanguages)
    for (int scale : test::kShotScales) {
      // Declared ahead of the page because the page's constructor already fetches its texts with
      // GetText.
      test::TShotLanguage language(lang);
      TAgreementPage page;
      // The page has not been shown by the test itself, so the widths and heights are read after
      // this call and not before it.
      const test::TShotResult shot = test::TakeShot(page, "widgets", "TextFrame", "agreements",
                                                    lang, scale, {"TextFrame303", "Label1"});
      // The parentheses make a std::string first; lang + " " alone would try to add two pointers
      // and not compile.
      for (const std::string& p : shot.Problems) problems.push_back(lang + (" " + p));
      for (TTextFrame* frame : page.Frames) {
        SCOPED_TRACE(lang + (" " + frame->objectName().toStdString()));
        EXPECT_EQ(frame->width(), test::kShotWidth - 2 * kPageSide);
        TLinkLabel& label = frame->Label1();
        // The size the wrapped text really takes, to be held against the size the label was given:
        // larger in either direction means clipped text.
        const QSizeF laidOut = label.LaidOutSize();
        EXPECT_LE(laidOut.width(), label.width());
        EXPECT_LE(laidOut.height(), label.height()) << "the frame follows the wrapped text";
        // Each agreement text must carry exactly one link in each language. ASSERT rather than
        // EXPECT, since the next line indexes element 0.
        ASSERT_EQ(frame->TextLinks().Links.size(), 1u);
        const TLink& link = frame->TextLinks().Links[0];
        page.Clicked.clear();
        // The link's first and last characters, wherever the wrap put them.
        for (int at : {link.StartPos, link.EndPos - 1})
          QTest::mouseClick(&label, Qt::LeftButton, {}, label.PositionOf(at).toPoint());
        // EndPos is one past the last character, so the clicks went to StartPos and EndPos - 1.
        // When the link is split over two lines they land on different lines, and both must report
        // the same target; a missed click leaves the list one short.
        EXPECT_THAT(page.Clicked, ::testing::ElementsAre(link.Link, link.Link));
      }
    }
  EXPECT_THAT(problems, IsEmpty());
}

TEST_F(ShotsTest, MessageWindowShowsItsWholeText) {
  std::vector<std::string> problems;
  for (const char* lang : test::kShotLanguages)
    for (int scale : test::kShotScales) {
      test::TShotLanguage language(lang);
      // The window's size is read straight after this call, so the text has to be laid out by the
      // time it returns.
      QPointer<TMessageForm> form = ShowLinkMessage(GetText(568), {});
      const QSize size = form->size();
      // The picture takes the window's own size instead of the default page size. Note the order
      // of the last two arguments: height first, then width.
      const test::TShotResult shot =
          test::TakeShot(*form, "widgets", "MessageWindow", "download-folder", lang, scale,
                         {"Rectangle1", "Text1", "Button1"}, size.height(), size.width());
      for (const std::string& p : shot.Problems) problems.push_back(lang + (" " + p));
      TLinkLabel& text = form->Text1();
      EXPECT_LE(text.LaidOutSize().width(), text.width()) << lang;
      EXPECT_LE(text.LaidOutSize().height(), text.height()) << lang;
      // QRect::right() is left + width - 1, the last column of pixels inside the label.
      EXPECT_LE(text.geometry().right(), form->width() - TMessageForm::kTextRight) << lang;
      // Both edges are mapped into the form's coordinates, so the comparison holds whatever
      // parents the label and the button have. Equal values pass: the text may touch the button
      // but not run under it.
      EXPECT_LE(text.mapTo(form, QPoint(0, text.height())).y(),
                form->Button1().mapTo(form, QPoint(0, 0)).y())
          << lang << " the text ends above OK";
      // Nobody answers or closes this window, so it is deleted by hand; otherwise every language
      // and scale would leave one more open.
      delete form;
    }
  EXPECT_THAT(problems, IsEmpty());
}

// The one message card in its three uses: an error, a question, an input prompt. Its text is
// dark on the light card and its buttons meet the contrast and size the lint asks.
TEST_F(ShotsTest, MessageCardInEachUse) {
  // One row per use. State names the shot and prefixes its problems, Kind goes to SetKind, Text is
  // the id for GetText, and the two flags decide which optional parts are added and then looked
  // for in the picture.
  struct TUse {
    const char* State;
    const char* Kind;
    bool Cancel;
    bool Input;
    int Text;
  } uses[] = {
      {"error", "error", false, false, 546},      // wrong e-mail
      {"question", "warning", true, false, 953},  // delete the NFT?
      {"input", "information", true, true, 347},  // the PIN to decrypt the key
  };
  std::vector<std::string> problems;
  for (const TUse& use : uses)
    for (const char* lang : test::kShotLanguages)
      for (int scale : test::kShotScales) {
        test::TShotLanguage language(lang);
        QPointer<TMessageForm> form = new TMessageForm;
        form->SetKind(use.Kind);
        // The optional parts go in before ShowMessage, so the size read after it takes them into
        // account.
        if (use.Cancel) form->AddCancel(QString::fromStdString(GetText(282)));
        if (use.Input) form->AddInput(true);
        form->ShowMessage(GetText(use.Text), {});
        const QSize size = form->size();
        // The list of names grows with the parts: three for the error, four for the question with
        // its Button2, five for the input prompt with Edit1 as well.
        std::vector<std::string> names{"Mark", "Text1", "Button1"};
        if (use.Cancel) names.push_back("Button2");
        if (use.Input) names.push_back("Edit1");
        const test::TShotResult shot =
            test::TakeShot(*form, "widgets", "MessageCard", use.State, lang, scale, names,
                           size.height(), size.width());
        for (const std::string& p : shot.Problems)
          problems.push_back(std::string(use.State) + " " + lang + " " + p);
        delete form;
      }
  EXPECT_THAT(problems, IsEmpty());
}

// OK answers true, Cancel and a close answer false, each once.
TEST_F(ShotsTest, MessageCardAnswersOnce) {
  // The three ways out: 0 presses OK, 1 presses Cancel, 2 closes the window.
  for (int how = 0; how < 3; ++how) {
    QPointer<TMessageForm> form = new TMessageForm;
    form->AddCancel(QStringLiteral("Cancel"));
    // A list instead of a single flag, so that a second answer shows up as an extra element. The
    // expected value is a list of one: true for how == 0, false for 1 and 2.
    std::vector<bool> answers;
    form->OnAnswer = [&](bool Ok) { answers.push_back(Ok); };
    form->ShowMessage("Send anyway?", {});
    if (how == 0) form->Button1().click();
    if (how == 1) form->Button2()->click();
    if (how == 2) form->close();
    EXPECT_EQ(answers, std::vector<bool>{how == 0}) << how;
    // The card frees itself by deferred deletion, which normally waits for an event loop that this
    // test never enters. Sending those events by type, with nullptr for every receiver, carries
    // the deletion out now, and the QPointer turns null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull()) << how;
  }
}

TEST_F(ShotsTest, ToastFitsItsText) {
  // Toasts fade on this clock, so no real time passes and the picture is taken at a known moment.
  // It stands outside the loops and serves every pass.
  TSteppedAnimationDriver clock;
  std::vector<std::string> problems;
  for (const char* lang : test::kShotLanguages)
    for (int scale : test::kShotScales) {
      test::TShotLanguage language(lang);
      // Released at the end of each pass along with the toast placed on it, so the next language
      // starts with no toast left over.
      auto form = std::make_unique<QWidget>();
      form->setProperty("surface", "page");
      form->setAttribute(Qt::WA_StyledBackground);
      form->resize(test::kShotWidth, test::kShotHeight);
      form->show();
      TToastForm& toast = ShowToastWindow(GetText(271), form.get());
      // A little past the fade-in, so the toast is at full opacity when it is pictured.
      clock.AdvanceBy(TToastForm::kFadeMs + 20);
      const test::TShotResult shot = test::TakeShot(*form, "widgets", "Toast", "copied", lang,
                                                    scale, {"ToastWindow", "Text1"});
      for (const std::string& p : shot.Problems) problems.push_back(lang + (" " + p));
      // QRect::bottom() is y + height - 1, hence the + 1: a toast at y 600 and 40 high has
      // bottom() 639 and ends at 640.
      EXPECT_EQ(toast.geometry().bottom() + 1, test::kShotHeight - TToastForm::kBottomGap);
      EXPECT_EQ(toast.Opacity(), 1);
      EXPECT_TRUE(toast.isVisible());
      // The sampled pixel is in the middle column near the top edge, where the toast's background
      // shows and not its text.
      const QImage pill = form->grab(toast.geometry()).toImage();
      EXPECT_EQ(QColor(pill.pixel(pill.width() / 2, 2)), QColor(0xFF, 0xD7, 0x00)) << "gold";
      // Checks the same spot by a second route, rendering the entire form into an image.
      // Coordinates are now the form's, so row 2 of the toast becomes toast.y() + 2. The
      // transparent fill keeps leftover memory from passing for a painted pixel.
      QImage whole(form->size(), QImage::Format_ARGB32_Premultiplied);
      whole.fill(Qt::transparent);
      form->render(&whole);
      EXPECT_EQ(QColor(whole.pixel(toast.geometry().center().x(), toast.y() + 2)),
                QColor(0xFF, 0xD7, 0x00))
          << "rendered";
    }
  EXPECT_THAT(problems, IsEmpty());
}

// A column of figures as the screens set them: right-aligned in the program's face, whose digits
// all have one width, so the places line up.
TEST_F(ShotsTest, FiguresLineUpInAColumn) {
  // The first two strings have the same shape and differ only in their digits, 1 against 8, so any
  // difference in their widths comes from the digits themselves.
  const char* figures[] = {"1 111.11", "8 888.88", "10 000.01", "123 456 789.1234", "0.00012345"};
  std::vector<std::string> problems;
  std::vector<int> ends;
  for (const char* lang : test::kShotLanguages)
    for (int scale : test::kShotScales) {
      test::TShotLanguage language(lang);
      QWidget page;
      page.setProperty("surface", "page");
      page.setAttribute(Qt::WA_StyledBackground);
      auto* layout = new QVBoxLayout(&page);
      layout->setContentsMargins(kPageSide, kPageSide, kPageSide, kPageSide);
      std::vector<QLabel*> rows;
      for (const char* figure : figures) {
        auto* row = new QLabel(QString::fromLatin1(figure), &page);
        row->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Style::set(row, "surface", "page");
        layout->addWidget(row);
        rows.push_back(row);
      }
      layout->addStretch(1);
      const test::TShotResult shot =
          test::TakeShot(page, "widgets", "Figures", "column", lang, scale);
      for (const std::string& p : shot.Problems) problems.push_back(lang + (" " + p));
      // Equal digit widths: "1 111.11" and "8 888.88" take the same room.
      EXPECT_EQ(rows[0]->fontMetrics().horizontalAdvance(rows[0]->text()),
                rows[1]->fontMetrics().horizontalAdvance(rows[1]->text()))
          << lang;
    }
  EXPECT_THAT(problems, IsEmpty());
}

// A control focused by Tab shows the ring (the lint Tabs to it and compares); beside the shot at
// rest goes a picture of it focused, for review.
TEST_F(ShotsTest, TabFocusShowsTheRing) {
  std::vector<std::string> problems;
  for (const char* lang : test::kShotLanguages)
    for (int scale : test::kShotScales) {
      test::TShotLanguage language(lang);
      QWidget page;
      page.setProperty("surface", "page");
      page.setAttribute(Qt::WA_StyledBackground);
      auto* layout = new QVBoxLayout(&page);
      layout->setContentsMargins(kPageSide, kPageSide, kPageSide, kPageSide);
      auto* button = new QPushButton(QStringLiteral("Continue"), &page);
      button->setObjectName("FocusedButton");
      button->setMinimumHeight(test::kMinHit + 4);  // the guide's 44 px button
      Style::set(button, "variant", "primary");
      layout->addWidget(button);
      layout->addStretch(1);
      // The resting picture comes first: the button is given focus only afterwards, and the name
      // of the focused picture is derived from this one's path.
      const test::TShotResult shot =
          test::TakeShot(page, "widgets", "FocusRing", "rest", lang, scale, {"FocusedButton"});
      for (const std::string& p : shot.Problems) problems.push_back(lang + (" " + p));
      // Focus already there sends nothing: it comes anew, as Tab brings it.
      button->clearFocus();
      // The reason tells the focus code that the keyboard brought the focus here, as opposed to a
      // mouse click or a plain call.
      button->setFocus(Qt::TabFocusReason);
      // Lets queued events run before the ring is asked which control it surrounds.
      QCoreApplication::processEvents();
      EXPECT_EQ(TFocusRing::Target(), button) << lang;
      // The image is sized in device pixels and then told its ratio, so painting still uses the
      // page's own units: a page of 300 by 200 at scale 2 fills an image of 600 by 400.
      QImage focused(page.size() * scale, QImage::Format_ARGB32_Premultiplied);
      focused.setDevicePixelRatio(scale);
      page.render(&focused);
      // Only the state part of the name changes, so the pair sits side by side. If the path held
      // no "-rest-", it would stay the same and the save would overwrite the resting picture.
      const QString path = QString::fromStdString(shot.Path).replace("-rest-", "-tab-");
      EXPECT_TRUE(focused.save(path)) << path.toStdString();
    }
  EXPECT_THAT(problems, IsEmpty());
}

}  // namespace
}  // namespace norvex::ui
