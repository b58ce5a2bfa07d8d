#include "app/shell/text_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "../workbench_fixture.h"
#include "app/shell/text_formatting.h"
#include "dataset/source_data.h"
#include "platform/ui/recording_canvas.h"
#include "resources/resource_ids.h"

namespace {

namespace ui = platform::ui;
using ::testing::ElementsAre;

ui::CharFormat Courier(int height, ui::Colour colour, bool bold) {
  ui::CharFormat format;
  format.face = "Courier";
  format.height_twips = height;
  format.colour = colour;
  format.bold = bold;
  return format;
}

const ui::CharFormat kSource = Courier(220, ui::Rgb(79, 47, 47), false);
const ui::CharFormat kComment = Courier(220, ui::Rgb(0, 128, 0), false);
const ui::CharFormat kMarker = Courier(220, ui::Rgb(255, 0, 0), true);
const ui::CharFormat kKeyword = Courier(220, ui::Rgb(0, 0, 255), true);

class TextViewTest : public WorkbenchTest {
 protected:
  void Show(const std::string& content, int type) {
    doc().m_filetype = type;
    doc().m_filetext = content;
    doc().UpdateAllViews(nullptr);
  }
  ui::RichEdit& rich() { return text().Text(); }
  // The format of every position of a piece of the text.
  std::vector<ui::FormatSpan> SpansOf(int start, int end) {
    std::vector<ui::FormatSpan> spans;
    for (const ui::FormatSpan& span : rich().Spans())
      if (span.end > start && span.start < end)
        spans.push_back({std::max(span.start, start), std::min(span.end, end), span.format});
    return spans;
  }
};

MATCHER_P3(Span, start, end, format, "") {
  return arg.start == start && arg.end == end && arg.format == format;
}

TEST_F(TextViewTest, SourceTextsColourTheFirstOccurrenceOfCommentsMarkersAndKeywords) {
  const std::string content =
      "#FileID 7\n"                   // 0..9
      "/* -start here */\n"           // 10..27
      "-start\n"                      // 28..34
      "// last -end\n"                // 35..47
      "/* -start here */\n"           // 48..65
      "-end\n";                       // 66..70
  Show(content, kSourceFileKind);
  EXPECT_EQ(rich().Content(), content);
  EXPECT_THAT(SpansOf(0, 10),
              ElementsAre(Span(0, 7, kMarker), Span(7, 10, kSource)));
  // Inside the first block comment the first "-start" of the text is blue;
  // the comment runs to the "*" of its "*/".
  EXPECT_THAT(SpansOf(10, 28), ElementsAre(Span(10, 13, kComment), Span(13, 19, kKeyword),
                                           Span(19, 26, kComment), Span(26, 28, kSource)));
  EXPECT_THAT(SpansOf(28, 35), ElementsAre(Span(28, 35, kSource)));
  // The line comment without its line end; its "-end" comes first in the text.
  EXPECT_THAT(SpansOf(35, 48), ElementsAre(Span(35, 43, kComment), Span(43, 47, kKeyword),
                                           Span(47, 48, kSource)));
  // The same comment again is not coloured a second time.
  EXPECT_THAT(SpansOf(48, 71), ElementsAre(Span(48, 71, kSource)));
  EXPECT_EQ(*rich().BackgroundColour(), ui::Rgb(232, 232, 232));
  EXPECT_TRUE(rich().IsReadOnly());
  EXPECT_EQ(rich().GetSel(), std::make_pair(2, 2));
}

TEST_F(TextViewTest, EachFileTypeHasItsFormat) {
  const std::string content = "a text\nwith two lines\n";
  const int end = static_cast<int>(content.size());
  Show(content, kResultFileKind);
  EXPECT_THAT(rich().Spans(), ElementsAre(Span(0, end, Courier(210, ui::Rgb(50, 153, 204), true))));
  Show(content, kOtherFileKind);
  EXPECT_THAT(rich().Spans(), ElementsAre(Span(0, end, GeneralTextFormat())));
  EXPECT_EQ(GeneralTextFormat(), Courier(235, ui::Rgb(51, 51, 51), false));
  // A group's message.
  doc().m_msgindex = kSourceGroup;
  Show(content, 0);
  EXPECT_EQ(rich().Content(), TreeGroupMessage(kSourceGroup));
  EXPECT_THAT(rich().Spans(), ElementsAre(Span(0, static_cast<int>(rich().Length()),
                                               Courier(250, ui::kBlack, false))));
  // Select All takes the length of the current file's text.
  ASSERT_TRUE(text().RouteCommand(resources::cmd::kSelectAll));
  EXPECT_EQ(rich().GetSel(), std::make_pair(0, end));
  ASSERT_TRUE(text().RouteCommand(resources::cmd::kEditCopy));
  EXPECT_EQ(script.Backend().ClipboardText(), rich().SelectedText());
}

TEST_F(TextViewTest, ADataSetOfMoreThan320TraitsIsShownWithoutFormatting) {
  auto data = std::make_shared<CSourceData>(10, 1, 2);
  data->m_traitCount = 321;
  doc().m_pSrcData = data;
  doc().m_srcloaded = 1;
  Show("-start\n/* comment */\n", kSourceFileKind);
  EXPECT_THAT(rich().Spans(), ElementsAre(Span(0, 21, GeneralTextFormat())));
  // The formatting stops there: the caret is not placed.
  EXPECT_EQ(rich().GetSel(), std::make_pair(0, 21));
}

class TextPrintingTest : public TextViewTest {
 protected:
  // 67 non-empty lines, with blank and blank-padded lines between them.
  static std::string SixtySevenLines() {
    std::string content;
    for (int i = 1; i <= 67; ++i) content += "  line " + std::to_string(i) + "  \n\n";
    return content;
  }
  void Print() {
    ASSERT_TRUE(frame().ChooseMenuCommand(resources::cmd::kFilePrint));
    EXPECT_EQ(doc().m_printreq, 0);
  }
};

TEST_F(TextPrintingTest, SixtySixLinesAPageWithTheirPageNumbers) {
  doc().m_srcloaded = 1;
  doc().m_filetype = kResultFileKind;
  doc().m_filetext = SixtySevenLines();
  script.AnswerPrint({});
  Print();
  const std::vector<platform::PrintedDocument> documents = script.Printed();
  ASSERT_EQ(documents.size(), 1u);
  const platform::PrintedDocument& printed = documents[0];
  EXPECT_EQ(printed.name, "Veltrixpad");
  ASSERT_EQ(printed.pages.size(), 2u);
  // Headless text is as high as the font: 150 twips, half as wide a character.
  const std::vector<ui::DrawOp>& first = printed.pages[0].ops;
  ASSERT_EQ(first.size(), 67u);
  EXPECT_EQ(first[0].text, "line 1");
  EXPECT_EQ(first[0].points[0], (ui::Point{16, -150}));
  EXPECT_EQ(first[65].text, "line 66");
  EXPECT_EQ(first[65].points[0], (ui::Point{16, -66 * 150}));
  EXPECT_EQ(first[66].text, "- 1 -");
  EXPECT_EQ(first[66].points[0], (ui::Point{11520 - 5 * 75, 0}));
  EXPECT_EQ(first[0].font.face, "Courier New");
  EXPECT_EQ(first[0].font.weight, ui::kWeightLight);
  EXPECT_EQ(first[0].map_mode, ui::MapMode::kTwips);
  const std::vector<ui::DrawOp>& second = printed.pages[1].ops;
  ASSERT_EQ(second.size(), 2u);
  EXPECT_EQ(second[0].text, "line 67");
  EXPECT_EQ(second[1].text, "- 2 -");
  // Printing leaves the shown text (the start-up help) as it was.
  EXPECT_EQ(rich().Content(), TreeGroupMessage(kMessagesGroup));
}

TEST_F(TextPrintingTest, ThePagesChosenAreThePagesPrinted) {
  doc().m_srcloaded = 1;
  doc().m_filetype = kOtherFileKind;
  doc().m_filetext = SixtySevenLines();
  ui::PrintSetup setup;
  setup.all_pages = false;
  setup.from_page = 2;
  setup.to_page = 2;
  script.AnswerPrint(setup);
  Print();
  ASSERT_EQ(script.Printed().size(), 1u);
  ASSERT_EQ(script.Printed()[0].pages.size(), 1u);
  const auto ops = script.Printed()[0].pages[0].ops;
  EXPECT_EQ(ops[0].text, "line 67");
  EXPECT_EQ(ops[0].font.height, 100);  // a text file prints smaller
  // Cancelled: nothing is printed and the request is gone.
  script.CancelPrint();
  Print();
  EXPECT_EQ(script.Printed().size(), 1u);
  // Nothing to print: no dialog.
  doc().m_filetext = "\n  \n";
  Print();
  EXPECT_EQ(script.Printed().size(), 1u);
}

}  // namespace
