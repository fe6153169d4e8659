/*
 * Builds the editor window's whole layout in twips. At 96 dpi a pixel is 15 twips, as the name
 * box's inset of 105 for 7 pixels shows. The constructor sets the window's own look, then six
 * build steps place and style each group: the favourite view, the command buttons, the palette,
 * and the about, notice and question panels. stackControls then adds every control from back to
 * front, putting each panel's contents inside its frame. The helpers in the unnamed namespace give
 * controls of one kind a shared look. The two size methods derive a panel's geometry from the
 * height of its text.
 */
#include "window/main_form.h"

#include <initializer_list>
#include <string_view>

#include "app/links.h"
#include "model/favs.h"

namespace ks::window {
namespace {

constexpr Rgb White{255, 255, 255};
constexpr Rgb Black{0, 0, 0};
constexpr Rgb Yellow{255, 255, 0};
constexpr Rgb ButtonFace{192, 192, 192};
constexpr Rgb Cyan{0, 255, 255};
constexpr Rgb DarkTeal{0, 0x40, 0x40};
constexpr Rgb LinkGreen{0, 0x80, 0};

Font MakeFont(const char* family, double points, bool bold, bool italic = false, bool underline = false) {
  return Font{family, points, bold, italic, underline};
}

void Place(Control& c, double left, double top, double width, double height) {
  c.left = left;
  c.top = top;
  c.width = width;
  c.height = height;
}

// Section headings are yellow bold Verdana 12 and transparent, so the background picture shows
// behind them.
void Heading(Control& c, const char* caption) {
  c.caption = caption;
  c.fore = Yellow;
  c.font = MakeFont("Verdana", 12, true);
  c.transparent = true;
}

void Button(Control& c, const char* caption) {
  c.caption = caption;
  c.back = ButtonFace;
  c.fore = Black;
  c.font = MakeFont("Verdana", 8.25, true);
}

// The favourite view's list, name box and drop-down lists.
void Field(Control& c, Rgb back, Rgb fore) {
  c.back = back;
  c.fore = fore;
  c.font = MakeFont("Verdana", 9.75, true);
}

// A filled shape with no border; it serves as panel faces, shadows and the about panel's bands.
void Box(Control& c, Rgb back) {
  c.back = back;
  c.filled = true;
  c.borderWidth = 0;
}

// The about panel's text lines share one look unless a line says otherwise.
void AboutLine(Control& c, double left, double top, std::string caption) {
  // Every about line is 7455 twips wide and centred, so a line's left offset only moves where its
  // text is centred.
  Place(c, left, top, 7455, 315);
  c.caption = std::move(caption);
  c.align = Align::Center;
  c.transparent = true;
  c.fore = Black;
  c.font = MakeFont("Verdana", 11.25, true);
}

// The caption is the address itself, drawn in green with a hand cursor; what a click does is wired
// by the Editor.
void Link(Control& c, double left, double top, std::string_view url) {
  AboutLine(c, left, top, std::string(url));
  c.fore = LinkGreen;
  c.cursor = Cursor::Hand;
}

// The heading and the message of the notice and question panels.
void PanelHeading(Control& c, const char* caption) {
  c.caption = caption;
  c.align = Align::Center;
  c.transparent = true;
  c.fore = Rgb{0, 0, 255};
  c.font = MakeFont("Arial Black", 12, true);
}

// A panel's shadow, its face and the white line round its text, all hidden until the panel opens.
void PanelFrame(Control& shadow, Control& face, Control& line) {
  // Only the shadow and the face are hidden; the line stays visible itself, but stackControls adds
  // it inside the face.
  Box(shadow, DarkTeal);
  shadow.visible = false;
  Box(face, Cyan);
  face.visible = false;
  line.filled = false;
  line.borderColour = White;
  line.borderWidth = 3;
}

void PanelMessage(Control& c) {
  // A placeholder caption until a panel's text is set when it opens.
  c.caption = "-";
  c.align = Align::Center;
  c.transparent = true;
  c.fore = Black;
  c.font = MakeFont("Verdana", 8.25, false);
}

}  // namespace

MainForm::MainForm() {
  // 9945 × 7305 twips is 663 × 487 pixels at 15 twips a pixel.
  caption = "-=[QZW] Kitsmith=-";
  width = 9945;
  height = 7305;
  back = Rgb{128, 128, 128};
  background = Pic::Background;
  icon = Pic::AppIcon;
  cursor = Cursor::SizeAll;

  buildFavouriteView();
  buildCommands();
  buildPalette();
  buildAboutPanel();
  buildNoticePanel();
  buildQuestionPanel();
  stackControls();
}

void MainForm::buildFavouriteView() {
  // The height 4860 is 20 × 16 + 2 × 2 = 324 pixels, times 15 twips.
  Place(lstFav, 120, 900, 3315, 4860);
  Field(lstFav, Rgb{0, 0, 255}, White);
  lstFav.textIsAnsi = true;
  // The design height is twenty entries of 16 pixels and a frame of 2 a side at 96 dpi: every
  // favourite shows, with no empty space under the last.
  lstFav.rowHeight = lstFav.height / FavCount;

  Place(lblDesc, 3720, 1020, 3315, 315);
  Heading(lblDesc, "DESCRIPTION");

  Place(txtName, 3720, 1440, 4035, 375);
  Field(txtName, White, Black);
  txtName.textIsAnsi = true;
  // Caps what the player types at 18 characters.
  txtName.maxTypedLength = 18;
  txtName.textInset = 105;  // 7 pixels at 96 dpi: the frame and a little room before the name

  // Two lines under the name box, in the size of the window's other small texts: the note names
  // what of the favourite the window cannot show.
  Place(lblUnknown, 3720, 1845, 4035, 435);
  // A placeholder prefix: ShowFav replaces this caption with its note and shows the label only for
  // a favourite that needs the mark.
  lblUnknown.caption = "(?) Not shown: ";
  lblUnknown.fore = Rgb{255, 0, 0};
  lblUnknown.font = MakeFont("Verdana", 8.25, true);
  lblUnknown.transparent = true;
  lblUnknown.visible = false;

  Place(lblArmourHeading, 3780, 2280, 1755, 315);
  Heading(lblArmourHeading, "ARMOUR");

  Place(picArmor, 3780, 2700, 1830, 1200);
  picArmor.picture = Pic::No;

  Place(lblArmour, 5640, 2940, 2175, 615);
  lblArmour.fore = Rgb{255, 0, 0};
  lblArmour.align = Align::Center;
  lblArmour.font = MakeFont("Arial Black", 9.75, true);
  lblArmour.transparent = true;

  // Tops are 1260 apart and each picture is 1200 high, leaving a 60-twip gap. The last picture
  // ends at 7200, inside the window's 7305.
  static constexpr std::array<double, WeaponPictureCount> WeaponTops{960, 2220, 3480, 4740, 6000};
  for (int i = 0; i < WeaponPictureCount; ++i) {
    Place(picWeapon(i), 8040, WeaponTops[static_cast<std::size_t>(i)], 1830, 1200);
    picWeapon(i).picture = Pic::No;
  }

  Place(lblPack, 3720, 4560, 2415, 315);
  Heading(lblPack, "BACKPACK");

  Place(picPack, 3780, 5100, 375, 285);
  // Hidden until ShowFav finds a picture for the favourite's pack.
  picPack.visible = false;

  Place(cmbPack, 4320, 5040, 3495, 360);
  Field(cmbPack, Rgb{0, 128, 128}, White);
  // The open list's rows are the favourite list's: the eighteen packs fit on any screen.
  cmbPack.rowHeight = lstFav.rowHeight;
  cmbPack.keepsMissingEntries = true;

  // Shown by ShowFav only when the favourite has a server-rule note.
  Place(lblServerRule, 3720, 5460, 4035, 450);
  lblServerRule.fore = Rgb{255, 0, 0};
  lblServerRule.font = MakeFont("Verdana", 7, true);
  lblServerRule.transparent = true;
  lblServerRule.visible = false;

  Place(lblGren, 3720, 6060, 2835, 315);
  Heading(lblGren, "GRENADES");

  Place(cmbGren, 3720, 6600, 4035, 360);
  Field(cmbGren, Rgb{0, 0, 128}, White);
  cmbGren.rowHeight = lstFav.rowHeight;
  cmbGren.keepsMissingEntries = true;
}

void MainForm::buildCommands() {
  Place(cmdImpFile, 120, 60, 1635, 315);
  Button(cmdImpFile, "IMPORT FILE");
  Place(cmdExpFile, 1800, 60, 1695, 315);
  Button(cmdExpFile, "EXPORT FILE");
  Place(cmdImport, 120, 540, 1635, 315);
  Button(cmdImport, "IMPORT T2");
  Place(cmdExport, 1800, 540, 1695, 315);
  Button(cmdExport, "EXPORT T2");
  Place(cmdSavePre, 3660, 480, 2355, 375);
  Button(cmdSavePre, "SAVE AS PRESET");
  Place(cmdLoadPre, 6060, 480, 1875, 375);
  Button(cmdLoadPre, "LOAD PRESET");
  Place(cmbLang, 8040, 480, 1215, 315);
  cmbLang.back = Rgb{0, 192, 0};
  cmbLang.fore = Black;
  cmbLang.font = MakeFont("Verdana", 8.25, false);
  Place(cmdLaunchLAN, 660, 5940, 2835, 495);
  Button(cmdLaunchLAN, "LAUNCH TRIBES 2 LAN/SOLO");
  Place(cmdLaunchLINE, 660, 6600, 2835, 555);
  Button(cmdLaunchLINE, "LAUNCH TRIBES 2 ONLINE");

  // A hot spot over the close mark that the background picture paints.
  Place(imgEnd, 9480, 120, 255, 255);
  // Stays disabled until selectFav enables it, so the about panel cannot open before a favourite
  // is chosen.
  Place(imgAbout, 9360, 420, 480, 480);
  imgAbout.picture = Pic::AboutOff;
  imgAbout.cursor = Cursor::Hand;
  imgAbout.enabled = false;
}

void MainForm::buildPalette() {
  // The pictures are parked below the visible area until a palette opens.
  Place(shpDrop, 120, 9300, 7575, 3915);
  shpDrop.back = Rgb{0, 192, 0};
  shpDrop.filled = true;
  shpDrop.borderColour = Black;
  shpDrop.borderWidth = 1;
  // Every drop picture starts at the same parked spot, below the window's height of 7305, and
  // hidden. Each one's click goes to picDrop_Click with its index.
  for (int k = 0; k < DropPictureCount; ++k) {
    Place(picDrop(k), 120, 9300, 1830, 1200);
    picDrop(k).visible = false;
    picDrop(k).cursor = Cursor::Hand;
  }
}

void MainForm::buildAboutPanel() {
  // Each band sits 120 twips inside the one before. 9015 − 240 = 8775 and 8775 − 240 = 8535, so
  // the teal shades show as a border of nested frames. The innermost band is 8535 − 300 = 8235
  // wide and sits 180 in from the left.
  Place(frmAbout, 480, 1200, 9015, 5055);
  Box(frmAbout, DarkTeal);
  frmAbout.visible = false;
  Place(frmAbout1, 120, 120, 8775, 4815);
  Box(frmAbout1, Rgb{0, 0x80, 0x80});
  Place(frmAbout2, 120, 120, 8535, 4635);
  Box(frmAbout2, Rgb{0, 0xC0, 0xC0});
  Place(frmAbout3, 180, 120, 8235, 4395);
  Box(frmAbout3, Cyan);

  AboutLine(Label1, 360, 180, "-=[QZW] Kitsmith v1.0");
  Label1.fore = Rgb{0, 0, 0xC0};
  Label1.font = MakeFont("Verdana", 12, true, true, true);
  Link(lblCompany, 300, 900, CompanyUrl);
  AboutLine(Label4, 300, 1440, "written by");
  AboutLine(Label5, 240, 1740, "the Kitsmith developers");
  Label5.fore = Rgb{0xC0, 0, 0};
  AboutLine(Label6, 360, 2160, "Come and visit our clan [QZW] at");
  Link(lblClan, 300, 2460, ClanUrl);
  AboutLine(Label8, 300, 2820, "...and my private page at");
  Link(lblPrivate, 420, 3180, PrivateUrl);

  Place(imgReadme, 540, 2940, 480, 480);
  imgReadme.picture = Pic::Readme;
  imgReadme.cursor = Cursor::Hand;
  imgReadme.tooltip = "READ THE README.TXT";

  Place(Label3, 60, 3420, 1455, 435);
  Label3.caption = "Click to read README.TXT !";
  Label3.align = Align::Center;
  Label3.transparent = true;
  Label3.font = MakeFont("Verdana", 8.25, true);

  // The dark box sits 60 twips right of and below the button, so it shows as the button's shadow.
  // The notice panel's Shape5 and the question panel's answer boxes use the same offset.
  Place(shpAboutDone, 3120, 3780, 2055, 375);
  Box(shpAboutDone, DarkTeal);
  Place(cmdAboutDone, 3060, 3720, 2055, 375);
  Button(cmdAboutDone, "WHO CARES ?");
  cmdAboutDone.defaultButton = true;
  cmdAboutDone.font = MakeFont("Verdana", 9.75, true);
  cmdAboutDone.cursor = Cursor::Hand;

  // The keys a player cannot see on any button.
  Place(lblKeys, 5340, 3690, 2775, 480);
  // The CR LF pair puts the redo key on a second line.
  lblKeys.caption = "Ctrl+Z: undo\r\nCtrl+Y: redo";
  lblKeys.transparent = true;
  lblKeys.fore = Black;
  lblKeys.font = MakeFont("Verdana", 8.25, true);
}

void MainForm::buildNoticePanel() {
  // Zero extra gives the panel its design size; sizeNoticePanel grows it round its centre for
  // longer text.
  sizeNoticePanel(0);
  PanelFrame(frmNotice2, frmNotice, Shape9);

  Place(Picture1, 8160, 120, 480, 480);
  Picture1.back = Cyan;
  Picture1.picture = Pic::NoticeRight;
  Place(Picture2, 120, 120, 480, 480);
  Picture2.back = Cyan;
  Picture2.picture = Pic::NoticeLeft;

  Place(lblNotice2, 60, 120, 8655, 375);
  PanelHeading(lblNotice2, "[ NOTICE ]");
  PanelMessage(lblNotice);

  Box(Shape5, Rgb{0x40, 0x40, 0x40});
  Button(cmdNoticeOK, "OK ?");
  cmdNoticeOK.defaultButton = true;
}

void MainForm::buildQuestionPanel() {
  // The notice panel's look, with three buttons side by side: two answers and back to the window.
  sizeQuestionPanel(AskTextHeight);
  PanelFrame(frmAsk2, frmAsk, shpAskLine);

  Place(lblAsk2, 60, 120, 8655, 375);
  PanelHeading(lblAsk2, "[ QUESTION ]");
  PanelMessage(lblAsk);

  Box(shpAskYes, Rgb{0x40, 0x40, 0x40});
  Button(cmdAskYes, "YES");
  cmdAskYes.defaultButton = true;
  Box(shpAskNo, Rgb{0x40, 0x40, 0x40});
  Button(cmdAskNo, "NO");
  Box(shpAskBack, Rgb{0x40, 0x40, 0x40});
  Button(cmdAskBack, "BACK");
  // The cancel button takes Escape, which the Editor treats as going back to the window.
  cmdAskBack.cancelButton = true;
}

// Takes the message's height and lays out the panel, keeping it centred on the design panel. With
// textHeight equal to AskTextHeight, panelHeight equals designHeight and top is 2400. With 300
// more, the panel is 300 taller and top is 2250.
void MainForm::sizeQuestionPanel(double textHeight) {
  constexpr double TextTop = 600;
  constexpr double DesignTop = 2400;
  // 600 for the heading, then the text, then a 120 gap before the buttons.
  const double buttonsTop = TextTop + textHeight + 120;
  // 495 for the buttons and 360 of margin below them.
  const double panelHeight = buttonsTop + 495 + 360;
  const double designHeight = TextTop + AskTextHeight + 120 + 495 + 360;
  const double top = DesignTop + (designHeight - panelHeight) / 2;
  // The shadow is offset 120 right and 180 down, and is 60 shorter than the face.
  Place(frmAsk2, 780, top + 180, 8775, panelHeight - 60);
  Place(frmAsk, 660, top, 8835, panelHeight);
  // Reaches past the frame's right and bottom edges: only its top and left sides show.
  Place(shpAskLine, 0, 0, 9195, panelHeight + 420);
  Place(lblAsk, 60, TextTop, 8655, textHeight);
  constexpr double ButtonWidth = 2655;
  // A step of 2895 puts the buttons' left edges at 195, 3090 and 5985. The last ends at 8640,
  // inside the face's 8835.
  constexpr double ButtonStep = ButtonWidth + 240;
  constexpr double FirstLeft = 195;
  Place(shpAskYes, FirstLeft + 60, buttonsTop + 60, ButtonWidth, 495);
  Place(cmdAskYes, FirstLeft, buttonsTop, ButtonWidth, 495);
  Place(shpAskNo, FirstLeft + ButtonStep + 60, buttonsTop + 60, ButtonWidth, 495);
  Place(cmdAskNo, FirstLeft + ButtonStep, buttonsTop, ButtonWidth, 495);
  Place(shpAskBack, FirstLeft + 2 * ButtonStep + 60, buttonsTop + 60, ButtonWidth, 495);
  Place(cmdAskBack, FirstLeft + 2 * ButtonStep, buttonsTop, ButtonWidth, 495);
}

void MainForm::stackControls() {
  // Back to front: the editor's controls, the palette over them, then the panels.
  for (Control* c : std::initializer_list<Control*>{
           &lblDesc,    &lblArmourHeading, &lblPack,      &lblGren,       &lstFav,    &txtName,
           &picArmor,   &lblArmour,        &lblUnknown,   &picPack,       &cmbPack,   &lblServerRule,
           &cmbGren,    &cmdImpFile,       &cmdExpFile,   &cmdImport,     &cmdExport, &cmdSavePre,
           &cmdLoadPre, &cmbLang,          &cmdLaunchLAN, &cmdLaunchLINE, &imgEnd,    &imgAbout}) {
    add(*c);
  }
  // The weapon pictures and the blink timer come after the listed view controls, and the palette
  // follows, so an open palette covers them all.
  for (int i = 0; i < WeaponPictureCount; ++i) add(picWeapon(i));
  add(timAbout);
  add(shpDrop);
  for (int k = 0; k < DropPictureCount; ++k) add(picDrop(k));

  // Each band is added inside the one before; the about lines go into the innermost band.
  add(frmAbout);
  add(frmAbout1, &frmAbout);
  add(frmAbout2, &frmAbout1);
  add(frmAbout3, &frmAbout2);
  for (Control* c : std::initializer_list<Control*>{&Label1, &lblCompany, &Label4, &Label5, &Label6, &lblClan,
                                                    &Label8, &lblKeys, &lblPrivate, &Label3, &imgReadme,
                                                    &shpAboutDone, &cmdAboutDone}) {
    add(*c, &frmAbout3);
  }

  // The notice panel and then the question panel are added last, so each lies above the editor and
  // the palette.
  add(frmNotice2);
  add(frmNotice);
  for (Control* c : std::initializer_list<Control*>{&Shape9, &Picture1, &Picture2, &lblNotice2, &lblNotice,
                                                    &Shape5, &cmdNoticeOK}) {
    add(*c, &frmNotice);
  }

  add(frmAsk2);
  add(frmAsk);
  for (Control* c : std::initializer_list<Control*>{&shpAskLine, &lblAsk2, &lblAsk, &shpAskYes, &cmdAskYes,
                                                    &shpAskNo, &cmdAskNo, &shpAskBack, &cmdAskBack}) {
    add(*c, &frmAsk);
  }
}

void MainForm::sizeNoticePanel(double extra) {
  // The panel stays centred where it was: half the growth goes up, half down.
  const double up = extra / 2;
  // With extra 300, up is 150, so the face moves from 2640 to 2490 and grows from 1995 to 2295.
  // The OK button and its shadow move down by the full 300, staying under the text.
  Place(frmNotice2, 780, 2820 - up, 8775, 1935 + extra);
  Place(frmNotice, 660, 2640 - up, 8835, 1995 + extra);
  // Reaches past the frame's right and bottom edges: only its top and left sides show.
  Place(Shape9, 0, 0, 9195, 2415 + extra);
  Place(lblNotice, 60, 660, 8655, 495 + extra);
  Place(Shape5, 3840, 1320 + extra, 1215, 495);
  Place(cmdNoticeOK, 3780, 1260 + extra, 1215, 495);
}

std::vector<Control*> MainForm::editingControls() {
  // This is the set that LockControls disables and UnlockControls enables. It leaves out the
  // panels' buttons, imgAbout and imgEnd, so these stay usable while the rest is locked.
  std::vector<Control*> controls{&txtName, &cmbPack, &cmbGren, &picArmor};
  for (int i = 0; i < WeaponPictureCount; ++i) controls.push_back(&picWeapon(i));
  for (Control* c :
       std::initializer_list<Control*>{&lstFav, &cmdImport, &cmdExport, &cmdSavePre, &cmdLoadPre, &cmbLang,
                                       &cmdLaunchLAN, &cmdLaunchLINE, &cmdImpFile, &cmdExpFile}) {
    controls.push_back(c);
  }
  return controls;
}

}  // namespace ks::window
