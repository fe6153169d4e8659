#pragma once
// The main window with every control under its own name, in its design state: places and sizes in
// twips, colours, fonts, cursors, pictures and the captions the controls carry before the language
// is first applied. The editor gives the controls their behaviour; the view only draws them.

#include <array>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "window/controls.h"

namespace ks::window {

inline constexpr int WeaponPictureCount = 5;
inline constexpr int DropPictureCount = 10;

class MainForm : public Form {
 public:
  MainForm();

  // Favourite view.
  ListControl lstFav{Kind::ListBox, "lstFav"};
  Control lblDesc{Kind::Label, "lblDesc"};
  TextControl txtName{Kind::TextBox, "txtName"};
  Control lblArmourHeading{Kind::Label, "lblArmourHeading"};  // the heading; lblArmour names the armour
  Control picArmor{Kind::Picture, "picArmor"};
  Control lblArmour{Kind::Label, "lblArmour"};
  // Shown while the favourite holds what the window cannot show (a mod's armour or items).
  Control lblUnknown{Kind::Label, "lblUnknown"};
  // Shown while the favourite, as read, is one a server does not buy as it stands.
  Control lblServerRule{Kind::Label, "lblServerRule"};
  Control lblPack{Kind::Label, "lblPack"};
  Control picPack{Kind::Picture, "picPack"};
  ListControl cmbPack{Kind::ComboBox, "cmbPack"};
  Control lblGren{Kind::Label, "lblGren"};
  ListControl cmbGren{Kind::ComboBox, "cmbGren"};

  // Commands and the window's corner icons.
  Control cmdImpFile{Kind::Button, "cmdImpFile"};
  Control cmdExpFile{Kind::Button, "cmdExpFile"};
  Control cmdImport{Kind::Button, "cmdImport"};
  Control cmdExport{Kind::Button, "cmdExport"};
  Control cmdSavePre{Kind::Button, "cmdSavePre"};
  Control cmdLoadPre{Kind::Button, "cmdLoadPre"};
  ListControl cmbLang{Kind::ComboBox, "cmbLang"};
  Control cmdLaunchLAN{Kind::Button, "cmdLaunchLAN"};
  Control cmdLaunchLINE{Kind::Button, "cmdLaunchLINE"};
  Control imgEnd{Kind::Image, "imgEnd"};
  Control imgAbout{Kind::Image, "imgAbout"};
  TimerControl timAbout{"timAbout", 250};

  // Palette: the green panel behind the palette pictures. A picture box, not a drawn shape: a press
  // on it belongs to the palette and must not move the window.
  Control shpDrop{Kind::Picture, "shpDrop"};

  // About panel: four nested frames form a stepped border; the third inner one holds the texts.
  Control frmAbout{Kind::Frame, "frmAbout"};
  Control frmAbout1{Kind::Frame, "frmAbout1"};
  Control frmAbout2{Kind::Frame, "frmAbout2"};
  Control frmAbout3{Kind::Frame, "frmAbout3"};
  Control Label1{Kind::Label, "Label1"};
  Control lblCompany{Kind::Label, "lblCompany"};
  Control Label4{Kind::Label, "Label4"};
  Control Label5{Kind::Label, "Label5"};
  Control Label6{Kind::Label, "Label6"};
  Control lblClan{Kind::Label, "lblClan"};
  Control Label8{Kind::Label, "Label8"};
  Control lblKeys{Kind::Label, "lblKeys"};
  Control lblPrivate{Kind::Label, "lblPrivate"};
  Control imgReadme{Kind::Image, "imgReadme"};
  Control Label3{Kind::Label, "Label3"};
  Control shpAboutDone{Kind::Shape, "shpAboutDone"};
  Control cmdAboutDone{Kind::Button, "cmdAboutDone"};

  // Notice panel and its shadow.
  Control frmNotice2{Kind::Frame, "frmNotice2"};
  Control frmNotice{Kind::Frame, "frmNotice"};
  Control Shape9{Kind::Shape, "Shape9"};
  Control Picture1{Kind::Picture, "Picture1"};
  Control Picture2{Kind::Picture, "Picture2"};
  Control lblNotice2{Kind::Label, "lblNotice2"};
  Control lblNotice{Kind::Label, "lblNotice"};
  Control Shape5{Kind::Shape, "Shape5"};
  Control cmdNoticeOK{Kind::Button, "cmdNoticeOK"};

  // Question panel and its shadow: a notice with two answers (work about to be lost, work kept
  // from a forced end). The first answer is the default.
  Control frmAsk2{Kind::Frame, "frmAsk2"};
  Control frmAsk{Kind::Frame, "frmAsk"};
  Control shpAskLine{Kind::Shape, "shpAskLine"};
  Control lblAsk2{Kind::Label, "lblAsk2"};
  Control lblAsk{Kind::Label, "lblAsk"};
  Control shpAskYes{Kind::Shape, "shpAskYes"};
  Control cmdAskYes{Kind::Button, "cmdAskYes"};
  Control shpAskNo{Kind::Shape, "shpAskNo"};
  Control cmdAskNo{Kind::Button, "cmdAskNo"};
  Control shpAskBack{Kind::Shape, "shpAskBack"};
  Control cmdAskBack{Kind::Button, "cmdAskBack"};
  // The question's label holds up to this many lines of its font; its design height holds them.
  static constexpr int AskTextLines = 4;
  static constexpr double AskTextHeight = 1020;
  // Places the question panel's parts for a message label `textHeight` twips tall, the buttons
  // below it and the panel centred where its design puts it.
  void sizeQuestionPanel(double textHeight);

  // Places the notice panel's frame, shadow, outline, message and OK button for a message label
  // `extra` twips taller than its design height of two lines; 0 is the design.
  void sizeNoticePanel(double extra);
  // The message label's design height: two lines of its font.
  static constexpr double NoticeTextHeight = 495;

  // The control arrays, i = 0..4 and k = 0..9. An index outside throws std::out_of_range.
  Control& picWeapon(int i) { return picWeapon_.at(static_cast<std::size_t>(i)); }
  const Control& picWeapon(int i) const { return picWeapon_.at(static_cast<std::size_t>(i)); }
  Control& picDrop(int k) { return picDrop_.at(static_cast<std::size_t>(k)); }
  const Control& picDrop(int k) const { return picDrop_.at(static_cast<std::size_t>(k)); }

 private:
  // The design state of each part of the window, and the order that stacks them all.
  void buildFavouriteView();
  void buildCommands();
  void buildPalette();
  void buildAboutPanel();
  void buildNoticePanel();
  void buildQuestionPanel();
  void stackControls();

  template <std::size_t N, std::size_t... I>
  static std::array<Control, N> makeArray(Kind kind, const char* name, std::index_sequence<I...>) {
    return {{Control(kind, std::string(name) + "(" + std::to_string(I) + ")")...}};
  }

  std::array<Control, WeaponPictureCount> picWeapon_ = makeArray<WeaponPictureCount>(
      Kind::Picture, "picWeapon", std::make_index_sequence<WeaponPictureCount>{});
  std::array<Control, DropPictureCount> picDrop_ =
      makeArray<DropPictureCount>(Kind::Picture, "picDrop", std::make_index_sequence<DropPictureCount>{});

 public:
  // Every control a notice, the about panel or a file operation locks and unlocks again: the
  // favourite's fields, its pictures, the list, the command buttons and the language list.
  std::vector<Control*> editingControls();
};

}  // namespace ks::window
