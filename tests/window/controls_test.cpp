#include "window/controls.h"

#include <gtest/gtest.h>

namespace ks::window {
namespace {

// Only the user's pick or typing raises the handler, and only on a real change; the program's own
// select() and setText() change what is shown and raise nothing.
TEST(ControlsTest, OnlyTheUsersRealChangeRaises) {
  ListControl list(Kind::ListBox, "lstFav");
  int clicks = 0;
  list.onSelect = [&] { ++clicks; };
  list.add("a");
  list.add("b");
  EXPECT_TRUE(list.select(1));
  EXPECT_FALSE(list.select(1));
  EXPECT_EQ(clicks, 0);
  list.pick(0);
  list.pick(0);
  EXPECT_EQ(clicks, 1);
  list.pick(5);  // a list box has no entry 5: nothing happens
  EXPECT_EQ(list.value(), 0);
  EXPECT_EQ(clicks, 1);
  list.clear();  // clearing raises nothing and leaves no selection
  EXPECT_EQ(list.value(), -1);
  list.pick(0);  // the cleared list has no entry 0
  EXPECT_EQ(clicks, 1);
  list.add("a");
  list.enabled = false;  // a locked list takes no pick
  list.pick(0);
  EXPECT_EQ(list.value(), -1);
  EXPECT_EQ(clicks, 1);

  TextControl box(Kind::TextBox, "txtName");
  int changes = 0;
  box.onChange = [&] { ++changes; };
  EXPECT_TRUE(box.setText("shown"));
  EXPECT_EQ(changes, 0);
  box.type("abc");
  box.type("abc");
  box.type("");
  EXPECT_EQ(changes, 2);
  box.enabled = false;
  box.type("locked");
  EXPECT_EQ(box.text(), "");
  EXPECT_EQ(changes, 2);
}

TEST(ControlsTest, DropDownKeepsACodeItDoesNotList) {
  ListControl combo(Kind::ComboBox, "cmbPack");
  combo.keepsMissingEntries = true;
  int clicks = 0;
  combo.onSelect = [&] { ++clicks; };
  for (int i = 0; i < 18; ++i) combo.add("item");
  combo.select(40);
  EXPECT_EQ(combo.value(), 40);
  EXPECT_EQ(combo.shownIndex(), -1);
  combo.pick(40);
  EXPECT_EQ(clicks, 0);
  combo.pick(3);
  EXPECT_EQ(combo.shownIndex(), 3);
  EXPECT_EQ(clicks, 1);
}

struct TwoControlForm : Form {
  Control frame{Kind::Frame, "frm"};
  Control button{Kind::Button, "cmd"};
  Control other{Kind::Button, "cmd2"};
  TwoControlForm() {
    add(frame);
    add(button, &frame);
    add(other);
  }
};

TEST(ControlsTest, ClicksNeedTheControlAndItsFramesLive) {
  TwoControlForm form;
  int clicks = 0;
  form.button.onClick = [&] { ++clicks; };
  form.button.click();
  form.frame.visible = false;
  form.button.click();
  form.frame.visible = true;
  form.button.enabled = false;
  form.button.click();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(form.find("cmd"), &form.button);
  EXPECT_LT(form.frame.z, form.other.z);
  form.frame.bringToFront();
  EXPECT_GT(form.frame.z, form.other.z);
}

TEST(ControlsTest, ReturnPressesTheLiveDefaultButtonOfTheFrontmostFrame) {
  struct TwoPanels : Form {
    Control notice{Kind::Frame, "frmNotice"}, ask{Kind::Frame, "frmAsk"};
    Control ok{Kind::Button, "cmdOK"}, yes{Kind::Button, "cmdYes"}, no{Kind::Button, "cmdNo"};
    TwoPanels() {
      add(notice);
      add(ask);
      add(ok, &notice);
      add(yes, &ask);
      add(no, &ask);
      ok.defaultButton = yes.defaultButton = true;
    }
  } form;
  EXPECT_EQ(form.liveDefaultButton(), &form.yes);  // the question lies in front, and its No is not default
  form.notice.bringToFront();
  EXPECT_EQ(form.liveDefaultButton(), &form.ok);
  form.notice.visible = false;
  EXPECT_EQ(form.liveDefaultButton(), &form.yes);
  form.yes.enabled = false;
  EXPECT_EQ(form.liveDefaultButton(), nullptr);
  form.yes.enabled = true;

  // A live button with the keyboard takes Return itself; anything else leaves it to the default.
  struct Case {
    Control* focused;
    Control* pressed;
  };
  Control text{Kind::TextBox, "txtName"};
  const Case cases[] = {{&form.no, &form.no},
                        {&form.yes, &form.yes},
                        {nullptr, &form.yes},
                        {&text, &form.yes},
                        {&form.ok, &form.yes}};  // the hidden notice's OK is not live
  for (const Case& c : cases) EXPECT_EQ(form.returnButton(c.focused), c.pressed) << c.focused;
}

TEST(ControlsTest, ThePaintedKindsFillTheirBackAsTheirLookSays) {
  struct Case {
    Kind kind;
    bool transparent, filled;
    Pic picture;
    bool fills;
  };
  const Case cases[] = {
      {Kind::Label, false, true, Pic::None, true},
      {Kind::Label, true, true, Pic::None, false},
      {Kind::Picture, false, true, Pic::None, true},
      {Kind::Picture, false, true, Pic::Light, false},  // soft-edged pictures show what lies behind
      {Kind::Image, false, true, Pic::None, false},
      {Kind::Shape, false, false, Pic::None, false},
      {Kind::Shape, false, true, Pic::None, true},
      {Kind::Frame, false, true, Pic::None, true},
  };
  for (const Case& c : cases) {
    Control control(c.kind, "ctl");
    control.transparent = c.transparent;
    control.filled = c.filled;
    control.picture = c.picture;
    EXPECT_EQ(control.fillsBack(), c.fills) << static_cast<int>(c.kind) << " " << c.transparent;
  }
}

// The typing limit both views apply: typing stops at the limit, wherever the caret is and however
// much is pasted; deleting and a longer name the program put in are left alone.
TEST(ControlsTest, TypingStopsAtTheLimitInCharacters) {
  TextControl box(Kind::TextBox, "txtName");
  box.maxTypedLength = 5;
  struct Case {
    const char* before;
    const char* after;
    const char* kept;
    int caret;  // -1: not moved
  };
  const Case cases[] = {
      {"abcd", "abcde", "abcde", -1},       // up to the limit
      {"abcde", "abcdef", "abcde", 5},      // one past it
      {"abcde", "abXcde", "abcde", 2},      // in the middle
      {"ab", "abWXYZ", "abWXY", 5},         // a paste cut to the room left
      {"abcdefg", "abcdeg", "abcdeg", -1},  // deleting from a longer name the program put in
      {"abcdefg", "abcdefgh", "abcdefg", 7},
      {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xCE\xA9\xCE\xA9",
       "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xCE\xA9", 5},  // characters, not bytes
  };
  for (const Case& c : cases) {
    int caret = -1;
    EXPECT_EQ(box.typedText(c.before, c.after, &caret), c.kept) << c.after;
    EXPECT_EQ(caret, c.caret) << c.after;
  }
  box.maxTypedLength = 0;
  EXPECT_EQ(box.typedText("", "as long as it likes", nullptr), "as long as it likes");
}

}  // namespace
}  // namespace ks::window
