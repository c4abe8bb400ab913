/*
 * Lists the actions with their keys and pad buttons and lets the player rebind them. Open and
 * Close swap the page with the settings buttons, and enabling it builds the rows once and
 * refreshes them. Clicking a cell puts the action's id in capturing_; while that is non-empty,
 * Update hands each frame to TakePress, which waits for a press, stores it through ControlBindings
 * and redraws. An empty capturing_ means that nothing is waiting and Escape closes the page.
 */
#include "hud/controls_page.h"

#include "ads/ad_callers.h"
#include "core/control_bindings.h"
#include "core/keyboard_focus.h"
#include "platform/input/input.h"
#include "platform/scene/template.h"

namespace roadcrew {

namespace {

constexpr int kRowsPerColumn = 8;
constexpr float kColumnX = 430.0f;
constexpr float kFirstRowY = 250.0f;
constexpr float kRowStep = 66.0f;
const rc::Color kKeyColour{1.0f, 1.0f, 1.0f, 1.0f};
const rc::Color kConflictColour{1.0f, 0.35f, 0.3f, 1.0f};
const rc::Color kWaitingColour{1.0f, 0.85f, 0.2f, 1.0f};

rc::Text* TextOf(rc::GameObject* row, const char* path) {
  rc::Transform* found = row ? row->transform().Find(path) : nullptr;
  return found ? found->gameObject().GetComponent<rc::Text>() : nullptr;
}

rc::Button* ButtonOf(rc::GameObject* row, const char* path) {
  rc::Transform* found = row ? row->transform().Find(path) : nullptr;
  return found ? found->gameObject().GetComponent<rc::Button>() : nullptr;
}

std::string Names(const std::vector<std::string>& actions) {
  std::string text;
  for (size_t i = 0; i < actions.size(); ++i) {
    if (i) text += i + 1 == actions.size() ? " and " : ", ";
    text += ControlBindings::Label(actions[i]);
  }
  return text;
}

}  // namespace

void ControlsPage::OnEnable() {
  KeyboardFocus::Take();
  capturing_.clear();
  if (!built_) BuildRows();
  Refresh();
  Say("Click a key or a button to change it.");
}

void ControlsPage::OnDisable() {
  KeyboardFocus::Give();
  capturing_.clear();
}

// The pause's medium rectangle would cover the first column: it waits while the page is open.
void ControlsPage::ShowPanelAd(bool shown) {
  // Climbs from the parent and stops at the first ancestor with a RectBannerManager; with none
  // found, nothing changes.
  for (rc::Transform* t = transform().Parent(); t; t = t->Parent()) {
    if (auto* ad = t->gameObject().GetComponent<RectBannerManager>()) {
      ad->SetEnabled(shown);
      return;
    }
  }
}

void ControlsPage::Open() {
  if (settingsButtons) settingsButtons->SetActive(false);
  ShowPanelAd(false);
  gameObject().SetActive(true);
}

void ControlsPage::Close() {
  gameObject().SetActive(false);
  ShowPanelAd(true);
  if (settingsButtons) settingsButtons->SetActive(true);
}

void ControlsPage::BuildRows() {
  built_ = true;
  if (!rows) return;
  const auto& actions = ControlBindings::Actions();
  for (size_t i = 0; i < actions.size(); ++i) {
    rc::GameObject* row = rc::Instantiate("ui/hud/ControlRow", &rows->transform());
    if (!row) continue;
    // The action's id becomes the row's name, which is how Refresh finds the row again.
    row->SetName(actions[i].id);
    if (auto* rect = row->GetComponent<rc::RectTransform>()) {
      const int column = static_cast<int>(i) / kRowsPerColumn;
      const int line = static_cast<int>(i) % kRowsPerColumn;
      rect->anchoredPosition = {column == 0 ? -kColumnX : kColumnX, kFirstRowY - line * kRowStep};
    }
    if (rc::Text* label = TextOf(row, "Label")) label->SetText(actions[i].label);
    // The listener holds its own copy, as it runs long after this loop. Both cells start the same
    // capture, which accepts either a key or a pad button.
    const std::string id = actions[i].id;
    for (const char* cell : {"Key", "Pad"}) {
      if (rc::Button* button = ButtonOf(row, cell)) {
        button->onClick.AddListener([this, id] { Capture(id); });
      }
    }
  }
}

void ControlsPage::Refresh() {
  if (!rows) return;
  for (const ControlAction& action : ControlBindings::Actions()) {
    rc::Transform* found = rows->transform().Find(action.id);
    rc::GameObject* row = found ? &found->gameObject() : nullptr;
    const bool waiting = capturing_ == action.id;
    const bool conflict = !ControlBindings::ConflictsOf(action.id).empty();
    // Waiting takes precedence over a conflict, and the chosen colour goes to both the key and the
    // pad cell.
    const rc::Color colour = waiting ? kWaitingColour : conflict ? kConflictColour : kKeyColour;
    if (rc::Text* key = TextOf(row, "Key/Label")) {
      key->SetText(waiting ? "..." : ControlBindings::KeysText(action.id));
      key->color = colour;
    }
    if (rc::Text* pad = TextOf(row, "Pad/Label")) {
      pad->SetText(waiting ? "..." : ControlBindings::PadText(action.id));
      pad->color = colour;
    }
  }
}

void ControlsPage::Capture(const std::string& action) {
  // Only one id is held, so clicking another row during a capture moves the wait there and the
  // first row gets its text back.
  capturing_ = action;
  Refresh();
  Say("Press a key or a gamepad button for " + ControlBindings::Label(action) + " (Esc cancels).");
}

void ControlsPage::ResetToDefaults() {
  capturing_.clear();
  ControlBindings::ResetToDefaults();
  Refresh();
  Say("Every action has its default keys and buttons again.");
}

void ControlsPage::Update() {
  // A capture must see Escape first: there it cancels the wait, and returning here keeps the same
  // press from closing the page as well.
  if (!capturing_.empty()) {
    TakePress();
    return;
  }
  if (rc::Input::GetKeyDown(rc::Key::Escape)) Close();
}

// The first key or pad button that went down this frame while an action waits for one.
void ControlsPage::TakePress() {
  const rc::InputState& state = rc::Input::State();
  if (state.KeyPressed(rc::Key::Escape)) {
    capturing_.clear();
    Refresh();
    Say("Nothing changed.");
    return;
  }
  // Copied because capturing_ is cleared before the binding is made, while the id is still needed
  // for that and for the status line.
  const std::string action = capturing_;
  // Keys are tried in code order, so of several pressed in one frame the lowest code is taken. A
  // refused key ends the attempt with the capture still waiting.
  for (int code = 1; code < rc::kKeyCount; ++code) {
    const auto key = static_cast<rc::Key>(code);
    if (!state.KeyPressed(key)) continue;
    if (std::string refused = ControlBindings::Refusal(key); !refused.empty()) {
      Say(refused + ". Press another key (Esc cancels).");
      return;
    }
    capturing_.clear();
    ControlBindings::BindKey(action, key);
    break;
  }
  // Clearing capturing_ makes this condition false, so a key bound above wins over a pad button
  // pressed in the same frame, and at most one button is bound.
  for (int b = 0; capturing_ == action && b < rc::kPadButtonCount; ++b) {
    const auto button = static_cast<rc::PadButton>(b);
    if (!state.AnyPadPressed(button)) continue;
    capturing_.clear();
    ControlBindings::BindPadButton(action, button);
  }
  if (!capturing_.empty()) return;
  Refresh();
  const std::vector<std::string> others = ControlBindings::ConflictsOf(action);
  const std::string now = ControlBindings::Label(action) + ": " +
                          ControlBindings::KeysText(action) + ", " +
                          ControlBindings::PadText(action) + ".";
  // A clash is reported, not blocked: the new binding already stands, and Refresh has turned the
  // row red.
  Say(others.empty() ? now : now + " Also bound to " + Names(others) + "!");
}

void ControlsPage::Say(const std::string& line) {
  if (statusText) statusText->SetText(line);
}

void ControlsPage::Describe(rc::TypeBuilder<ControlsPage>& t) {
  t.Field("rows", &ControlsPage::rows)
      .Field("settingsButtons", &ControlsPage::settingsButtons)
      .Field("statusText", &ControlsPage::statusText)
      .Operation("Open", &ControlsPage::Open)
      .Operation("Close", &ControlsPage::Close)
      .Operation("ResetToDefaults", &ControlsPage::ResetToDefaults);
}
RC_REGISTER_COMPONENT(ControlsPage)

}  // namespace roadcrew
