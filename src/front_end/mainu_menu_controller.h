#pragma once
// The main menu: a pulsing title, eight buttons and four panels that slide in and out (menu,
// credits, store, loading). A press on a button shows its pressed face and clicks; the action
// happens on a release over a button (the ray through MainCam decides what was touched), and
// every release first gives all eight their normal face. A release counts only once a press has
// begun in this scene, so the touch that skipped the splash does nothing here. Back leaves the
// store and the settings panel and quits everywhere else (a pad's Back button is the same Back).
// Play slides the loading panel in and loads "gameplay" in the background a second later. At start
// the camera tagged "MainCamera" (else MainCam) gets the orthographic size that frames the menu on
// the screen's shape. References are objects of this scene.
#include <string>
#include <string_view>
#include <vector>

#include "front_end/store_links.h"
#include "platform/core/behaviour.h"
#include "platform/core/class_info.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/render/texture.h"

namespace qm {

class MainuMenuController : public Behaviour {
  QM_CLASS(MainuMenuController)
 public:
  static constexpr float kPanelMoveTime = 0.5f;  // seconds, easeOutExpo
  static constexpr float kGamePlayDelay = 1.0f;  // seconds from Play to the background load

  Ref<Camera> MainCam;
  Ref<GameObject> Tittle;

  Ref<Renderer> playBtnRender, moreBtnRender, reviewBtnRender, creditsBtnRender,
      CreditsbackBtnRender, StorebackBtnRender, exitBtnRender, StoreBtnRender;
  // Per button: [0] the normal face, [1] the pressed face.
  std::vector<Ref<Texture>> playBtnTexture, moreBtnTexture, reviewBtnTexture, creditsBtnTexture,
      CreditsbackBtnTexture, StorebackBtnTexture, exitBtnTexture, StoreBtnTexture;

  Ref<GameObject> mainMenu, creditsMenu, storeMenu, LoadingMenu;

  // The settings button on the main menu and the settings panel with its back button.
  Ref<Renderer> settingsBtnRender, SettingsbackBtnRender;
  std::vector<Ref<Texture>> settingsBtnTexture, SettingsbackBtnTexture;
  Ref<GameObject> settingsMenu;

  std::string hitObjName;         // the object the last touch ray hit
  bool isOnstoreMenu = false;     // the store is in view: Back leaves it instead of quitting
  bool isOnSettingsMenu = false;  // the same for the settings panel

  void start() override;
  void update() override;

  // Every button shows its normal face.
  void OriginalTextures();
  // Loads "gameplay" in the background; the engine switches when it is ready.
  void GamePlay();

  // The store pages that MoreBtn and ReviewBtn open (deployment settings, read at start).
  const StoreLinks& storeLinks() const { return links_; }

  static void describe(ClassBuilder<MainuMenuController>& c);

 private:
  struct Button;
  static const std::vector<Button>& buttons();
  const Button* buttonNamed(std::string_view name) const;
  void setFace(const Button& button, int face);

  // Back leaves the store or the settings and quits everywhere else, unless it bounced.
  void onBack();
  void fitCameraToScreen();
  void moveTo(GameObject* panel, glm::vec3 place);

  void startRun();
  void openDeveloperPage();
  void openAppPage();
  void showCredits();
  void leaveCredits();
  void showStore();
  void leaveStore();
  void showSettings();
  void leaveSettings();
  void quit();

  StoreLinks links_;
  bool pressSeen_ = false;  // a press began in this scene
};

}  // namespace qm
