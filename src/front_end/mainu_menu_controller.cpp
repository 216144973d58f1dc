/*
 * Drives the main menu from one table that ties each touchable object's name to its renderer, its
 * faces and the action it runs. Each frame, update() turns pointer releases and presses into a hit
 * name, looks that name up in the table, and then runs the action or shows the pressed face.
 * Actions mostly slide panels by tween; Play also schedules the scene load, which runs after a
 * delay. The store and settings flags, set as those panels open and cleared as they leave, tell
 * Back whether to close a panel or quit.
 */
#include "front_end/mainu_menu_controller.h"

#include <array>

#include "front_end/menu_button.h"
#include "front_end/sound_controller.h"
#include "platform/core/app_host.h"
#include "platform/core/time.h"
#include "platform/engine/engine.h"
#include "platform/render/render_system.h"
#include "platform/scene/scene_manager.h"
#include "platform/tween/tween.h"
#include "presentation/aspect_ratio.h"
#include "shared/back_bounce.h"

namespace qm {

namespace {

// Where the panels go. The loading panel's out-of-view place is wherever the scene put it.
constexpr glm::vec3 kMenuInView{0, 0.5f, 0};
// The menu leaves to this side for the credits and the loading panel, and to the other side for
// the store and the settings.
constexpr glm::vec3 kMenuLeft{-20, 0, 0};
constexpr glm::vec3 kMenuRight{20, 0, 0};
constexpr glm::vec3 kCreditsInView{0, 0, 0};
constexpr glm::vec3 kCreditsOut{-20, 0, 0};
constexpr glm::vec3 kStoreInView{0, 1, 0};
constexpr glm::vec3 kStoreOut{50, 0, 0};
constexpr glm::vec3 kLoadingInView{0, 1, 0};
constexpr glm::vec3 kSettingsInView{0, 0, 0};
constexpr glm::vec3 kSettingsOut{-20, 0, 0};

constexpr glm::vec3 kTitlePulse{0.3f, 0.3f, 0.3f};
constexpr float kTitlePulseTime = 0.3f;

// Orthographic sizes that frame the menu on the common screen shapes; others keep the scene's.
struct ScreenShape {
  glm::vec2 ratio;
  float orthographicSize;
};
constexpr std::array<ScreenShape, 5> kShapes{{
    {{4, 3}, 6.0f},
    {{3, 2}, 5.0f},
    {{8, 5}, 5.0f},  // 16:10 comes out of the reduction as 8:5
    {{16, 9}, 4.5f},
    {{5, 4}, 6.0f},
}};

// Compares squared distance, so two ratios match when they lie less than about 0.00001 apart. The
// order of the terms counts: 9:16 does not match 16:9.
bool approximatelyEqual(glm::vec2 a, glm::vec2 b) {
  glm::vec2 d = a - b;
  return glm::dot(d, d) < 1e-10f;
}

constexpr std::string_view kMainCameraTag = "MainCamera";

}  // namespace

// Holds pointers to members rather than to objects, so one shared table serves any instance;
// setFace and update() bind an entry to this controller when they use it.
struct MainuMenuController::Button {
  std::string_view name;
  Ref<Renderer> MainuMenuController::*renderer;
  std::vector<Ref<Texture>> MainuMenuController::*faces;
  void (MainuMenuController::*action)();
};

const std::vector<MainuMenuController::Button>& MainuMenuController::buttons() {
  using M = MainuMenuController;
  // Built on the first call and never changed afterwards, so the pointers buttonNamed hands out
  // stay valid. Each name must equal the scene object's name exactly, or a touch on that object
  // does nothing.
  static const std::vector<Button> table{
      {"PlayBtn", &M::playBtnRender, &M::playBtnTexture, &M::startRun},
      {"MoreBtn", &M::moreBtnRender, &M::moreBtnTexture, &M::openDeveloperPage},
      {"ReviewBtn", &M::reviewBtnRender, &M::reviewBtnTexture, &M::openAppPage},
      {"CreditsBtn", &M::creditsBtnRender, &M::creditsBtnTexture, &M::showCredits},
      {"CreditsBtnBack", &M::CreditsbackBtnRender, &M::CreditsbackBtnTexture, &M::leaveCredits},
      {"StoreBtn", &M::StoreBtnRender, &M::StoreBtnTexture, &M::showStore},
      {"StoreBtnBack", &M::StorebackBtnRender, &M::StorebackBtnTexture, &M::leaveStore},
      {"ExitBtn", &M::exitBtnRender, &M::exitBtnTexture, &M::quit},
      {"SettingsBtn", &M::settingsBtnRender, &M::settingsBtnTexture, &M::showSettings},
      {"SettingsBtnBack", &M::SettingsbackBtnRender, &M::SettingsbackBtnTexture, &M::leaveSettings},
  };
  return table;
}

void MainuMenuController::describe(ClassBuilder<MainuMenuController>& c) {
  using M = MainuMenuController;
  c.field("MainCam", &M::MainCam).setRequired(true);
  c.field("Tittle", &M::Tittle).setRequired(true);
  c.field("playBtnRender", &M::playBtnRender).setRequired(true);
  c.field("moreBtnRender", &M::moreBtnRender).setRequired(true);
  c.field("reviewBtnRender", &M::reviewBtnRender).setRequired(true);
  c.field("creditsBtnRender", &M::creditsBtnRender).setRequired(true);
  c.field("CreditsbackBtnRender", &M::CreditsbackBtnRender).setRequired(true);
  c.field("StorebackBtnRender", &M::StorebackBtnRender).setRequired(true);
  c.field("exitBtnRender", &M::exitBtnRender).setRequired(true);
  c.field("StoreBtnRender", &M::StoreBtnRender).setRequired(true);
  c.field("playBtnTexture", &M::playBtnTexture).setRequired(true);
  c.field("moreBtnTexture", &M::moreBtnTexture).setRequired(true);
  c.field("reviewBtnTexture", &M::reviewBtnTexture).setRequired(true);
  c.field("creditsBtnTexture", &M::creditsBtnTexture).setRequired(true);
  c.field("CreditsbackBtnTexture", &M::CreditsbackBtnTexture).setRequired(true);
  c.field("StorebackBtnTexture", &M::StorebackBtnTexture).setRequired(true);
  c.field("exitBtnTexture", &M::exitBtnTexture).setRequired(true);
  c.field("StoreBtnTexture", &M::StoreBtnTexture).setRequired(true);
  c.field("mainMenu", &M::mainMenu).setRequired(true);
  c.field("creditsMenu", &M::creditsMenu).setRequired(true);
  c.field("storeMenu", &M::storeMenu).setRequired(true);
  c.field("LoadingMenu", &M::LoadingMenu).setRequired(true);
  // The settings references are registered without the required mark; moveTo skips the panel when
  // it is absent.
  c.field("settingsBtnRender", &M::settingsBtnRender);
  c.field("SettingsbackBtnRender", &M::SettingsbackBtnRender);
  c.field("settingsBtnTexture", &M::settingsBtnTexture);
  c.field("SettingsbackBtnTexture", &M::SettingsbackBtnTexture);
  c.field("settingsMenu", &M::settingsMenu);
  c.field("hitObjName", &M::hitObjName);
  c.field("isOnstoreMenu", &M::isOnstoreMenu);
  c.field("isOnSettingsMenu", &M::isOnSettingsMenu);
  c.op("OriginalTextures", &M::OriginalTextures);
  // startRun schedules this operation by the same string, so the two must change together.
  c.op("GamePlay", &M::GamePlay);
}

void MainuMenuController::start() {
  links_ = StoreLinks::fromEnvironment();
  if (GameObject* title = Tittle.get())
    Tween::punchScale(*title, kTitlePulse, {.duration = kTitlePulseTime, .loop = LoopType::loop});
  // An earlier scene may have left another scale. The delay before GamePlay runs on game time, so
  // a scale of 0 would keep the run from loading.
  Time::setTimeScale(1.0f);
  fitCameraToScreen();
}

void MainuMenuController::update() {
  const Input& in = input();
  if (in.getKeyUp(Key::Escape) || in.getPadButtonUp(PadButton::Back)) onBack();
  // The finger that skipped the splash is still down when the menu appears; its release must
  // not act on whatever button happens to lie under it. Releases count once a press was seen.
  if (in.getMouseButtonDown(0)) pressSeen_ = true;
  // Release before press: a tap that starts and ends in one frame acts first and then shows
  // the pressed face, which stays until the next release.
  if (in.getMouseButtonUp(0)) {
    // Resets the whole table before the ray is cast, so a button whose press slid off it does not
    // keep its pressed face.
    OriginalTextures();
    std::string name;
    if (pressSeen_ && objectUnderPointer(MainCam.get(), name)) {
      hitObjName = std::move(name);
      // Only the object under the release counts: a press on PlayBtn that slides to StoreBtn
      // before lifting opens the store. An object outside the table still updates hitObjName but
      // runs nothing.
      if (const Button* button = buttonNamed(hitObjName)) (this->*button->action)();
    }
  }
  if (in.getMouseButtonDown(0)) {
    std::string name;
    if (objectUnderPointer(MainCam.get(), name)) {
      hitObjName = std::move(name);
      if (const Button* button = buttonNamed(hitObjName)) {
        if (SoundController* sound = SoundController::Static.get()) sound->PlayClickSound();
        setFace(*button, kPressedFace);
      }
    }
  }
}

void MainuMenuController::onBack() {
  // The second half of a double press that just left a run, the store or the settings must not
  // quit the game.
  if (BackBounce::bounced()) return;
  // The store is tested first, so if both flags were set, one Back would leave only the store.
  if (isOnstoreMenu) {
    leaveStore();
  } else if (isOnSettingsMenu) {
    leaveSettings();
  } else {
    quit();
    return;
  }
  // Reached only after a panel was left; it arms the bounce check above against the next Back.
  // Quitting returns earlier, as no screen changed.
  BackBounce::screenChanged();
}

void MainuMenuController::OriginalTextures() {
  for (const Button& button : buttons()) setFace(button, kNormalFace);
}

void MainuMenuController::GamePlay() { loadSceneAsync("gameplay"); }

void MainuMenuController::setFace(const Button& button, int face) {
  showButtonFace((this->*button.renderer).get(), this->*button.faces, face);
}

// Returns null for a name outside the table, which callers must check, since the ray can hit
// objects that are not buttons.
const MainuMenuController::Button* MainuMenuController::buttonNamed(std::string_view name) const {
  for (const Button& button : buttons())
    if (button.name == name) return &button;
  return nullptr;
}

void MainuMenuController::fitCameraToScreen() {
  Camera* camera = MainCam.get();
  // A tagged camera takes precedence; MainCam serves when no object has the tag or the tagged one
  // carries no Camera.
  if (GameObject* tagged = Engine::current().world().findWithTag(kMainCameraTag))
    if (Camera* main = tagged->getComponent<Camera>()) camera = main;
  if (!camera) return;
  // The reduced ratio is what the table is matched against: 1920 by 1080 becomes 16:9 and gives a
  // size of 4.5. The listed shapes all differ, so at most one applies.
  glm::vec2 ratio = AspectRatio::GetAspectRatio(Screen::width(), Screen::height());
  for (const ScreenShape& shape : kShapes)
    if (approximatelyEqual(ratio, shape.ratio)) camera->setOrthographicSize(shape.orthographicSize);
}

void MainuMenuController::moveTo(GameObject* panel, glm::vec3 place) {
  if (panel) Tween::moveTo(*panel, place, {.duration = kPanelMoveTime});
}

void MainuMenuController::startRun() {
  // The loading panel's pictures are read as it slides in, and the run's files and the pictures
  // its materials start with while the panel shows, so that neither the panel's first frames
  // nor the switch to the run wait for them.
  if (GameObject* panel = LoadingMenu.get())
    if (auto* render = Engine::current().subsystem<RenderSystem>())
      render->prefetchPictures(*panel);
  preloadScene("gameplay", SceneManager::PreloadPictures::OfMaterials);
  moveTo(LoadingMenu.get(), kLoadingInView);
  moveTo(mainMenu.get(), kMenuLeft);
  // The slide takes 0.5 s and this delay is 1 s, so the loading panel has been in place for about
  // half a second when the load begins.
  invoke("GamePlay", kGamePlayDelay);
}

void MainuMenuController::openDeveloperPage() { Application::OpenURL(links_.developerPage()); }

void MainuMenuController::openAppPage() { Application::OpenURL(links_.appPage()); }

// Sets no flag, unlike the store and the settings, so Back pressed here takes the quit branch of
// onBack; CreditsBtnBack is the way back to the menu.
void MainuMenuController::showCredits() {
  moveTo(creditsMenu.get(), kCreditsInView);
  moveTo(mainMenu.get(), kMenuLeft);
}

void MainuMenuController::leaveCredits() {
  moveTo(creditsMenu.get(), kCreditsOut);
  moveTo(mainMenu.get(), kMenuInView);
}

void MainuMenuController::showStore() {
  moveTo(storeMenu.get(), kStoreInView);
  moveTo(mainMenu.get(), kMenuRight);
  // Set as the slide starts, not when it ends, so a Back during the movement already leaves the
  // store.
  isOnstoreMenu = true;
}

void MainuMenuController::leaveStore() {
  moveTo(storeMenu.get(), kStoreOut);
  moveTo(mainMenu.get(), kMenuInView);
  isOnstoreMenu = false;
}

void MainuMenuController::showSettings() {
  moveTo(settingsMenu.get(), kSettingsInView);
  moveTo(mainMenu.get(), kMenuRight);
  isOnSettingsMenu = true;
}

void MainuMenuController::leaveSettings() {
  moveTo(settingsMenu.get(), kSettingsOut);
  moveTo(mainMenu.get(), kMenuInView);
  // Cleared at once as well, so from here Back would quit; the bounce check in onBack covers the
  // second half of a double press.
  isOnSettingsMenu = false;
}

// Shared by ExitBtn and by Back when neither flag is set.
void MainuMenuController::quit() { Application::Quit(); }

}  // namespace qm
