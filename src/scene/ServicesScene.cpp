/*
 * Creates the ad and Google Play controllers and the overlay that shows their screens, dresses the
 * video button, and reports the services' state. The overlay is split in two: a host object that
 * stays active and carries the ServicesOverlay, and a child screen with the blocker, view and
 * buttons that is switched on and off. While the scene is built, and in the queries here, the host
 * is found by object name. DressVideoButton needs the ADS object made by BuildServices, so it has
 * to run after it.
 */
#include <string>

#include "core/GameCore.h"
#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "scene/DrawLayers.h"
#include "scene/SceneBuilders.h"
#include "scene/TapTargets.h"
#include "scene/UiParts.h"
#include "scene/art/ServicesArt.h"
#include "scene/art/UiArt.h"
#include "scene/art/VideoButtonLook.h"
#include "services/ADS.h"
#include "services/GooglePlayS.h"
#include "services/ServicesOverlay.h"
#include "services/ServicesOverlayView.h"
#include "ui/Strings.h"

namespace sw {

namespace {

// Used both to create the host and to find it again in OverlayOf, so the two cannot drift apart.
constexpr const char* kOverlayHost = "ServicesOverlay";
constexpr float kCloseSize = 0.6f;

ServicesOverlay* OverlayOf(const eng::Scene& scene) {
  const eng::GameObject* host = scene.Find(kOverlayHost);
  return host != nullptr ? host->GetComponent<ServicesOverlay>() : nullptr;
}

void BuildCloseButton(eng::Scene& scene, eng::GameObject* screen, ServicesOverlay* overlay) {
  eng::GameObject* close = scene.CreateObject(tap::kCloseOverlay, screen);
  auto* image = close->AddComponent<eng::Image>();
  image->sprite = ServicesArt::CloseButton(scene, kCloseSize);
  image->size = {kCloseSize, kCloseSize};
  image->sortingOrder = layer::kServices + 2;
  auto* button = close->AddComponent<eng::Button>();
  // The handler keeps a plain pointer to the overlay, which sits on the parent of this button's
  // screen; the same holds for the link button.
  button->onClick.Subscribe([overlay] { overlay->Close(); });
  overlay->closeButton = close;
}

// At the foot of the leaderboard, shown by the overlay only while signed in.
void BuildLinkButton(eng::Scene& scene, eng::GameObject* screen, ServicesOverlay* overlay, eng::Vec2 at) {
  constexpr eng::Vec2 kSize{3.4f, 0.5f};
  eng::GameObject* go = scene.CreateObject(tap::kLinkDeviceButton, screen);
  go->SetPosition({at.x, at.y, 0});
  auto* image = go->AddComponent<eng::Image>();
  image->sprite = UiArt::Panel(scene, kSize.x, kSize.y);
  image->size = kSize;
  image->sortingOrder = layer::kServices + 2;
  go->AddComponent<eng::Button>()->onClick.Subscribe([overlay] { overlay->LinkDevice(); });
  auto* label = scene.CreateObject("linkDeviceLabel", go)->AddComponent<eng::Text>();
  label->text = std::string(SceneStrings(scene).Get("lbLink"));
  // Three hundredths of the screen width, cut to a whole number: 540 pixels give 16.
  label->fontSize = static_cast<int>(static_cast<float>(scene.MainCamera().screenWidth) * 0.03f);
  label->color = UiArt::kTitle;
  label->sortingOrder = layer::kServices + 3;
  overlay->linkButton = go;
  // Hidden from the start; the overlay switches it on through linkButton.
  go->SetActive(false);
}

// A blocker over the whole view takes every touch while a screen is open; the view draws the
// screen over it.
void BuildOverlay(eng::Scene& scene) {
  const eng::Camera& cam = scene.MainCamera();
  const Strings& text = SceneStrings(scene);
  auto* overlay = scene.CreateObject(kOverlayHost)->AddComponent<ServicesOverlay>();
  // The overlay and its view both keep the address of these strings, so the strings must outlive
  // them.
  overlay->text = &text;
  eng::GameObject* screen = scene.CreateObject("overlayScreen", overlay->gameObject());
  screen->SetPosition({cam.center.x, cam.center.y, 0});
  auto* blocker = screen->AddComponent<eng::Image>();
  // A tenth of a unit of overhang on each side keeps the view's edges covered.
  blocker->size = {cam.HalfWidth() * 2.0f + 0.2f, cam.halfHeight * 2.0f + 0.2f};
  blocker->color = eng::Color::Rgba8(6, 4, 16, 190);
  blocker->sortingOrder = layer::kServices;
  blocker->raycastTarget = true;
  auto* view = screen->AddComponent<ServicesOverlayView>();
  view->overlay = overlay;
  view->text = &text;
  view->sortingOrder = layer::kServices + 1;
  // At most 5.2 wide, else the view's width less a margin of 0.1 a side: a half width of 2.5 gives
  // 4.8. The notice panel takes the same width, so one corner offset serves both.
  view->listPanelSize = {std::min(5.2f, cam.HalfWidth() * 2.0f - 0.2f), 9.6f};
  view->noticePanelSize = {view->listPanelSize.x, 3.6f};
  view->listPanel = UiArt::Panel(scene, view->listPanelSize.x, view->listPanelSize.y);
  view->noticePanel = UiArt::Panel(scene, view->noticePanelSize.x, view->noticePanelSize.y);
  // The close button's centre sits just inside the panel's top right corner. At the full width of
  // 5.2 that is 2.15 to the right, and 4.3 up for the list or 1.35 up for the notice.
  const float corner = view->listPanelSize.x * 0.5f - 0.45f;
  overlay->listCloseAt = cam.center + eng::Vec2{corner, view->listPanelSize.y * 0.5f - 0.5f};
  overlay->noticeCloseAt = cam.center + eng::Vec2{corner, view->noticePanelSize.y * 0.5f - 0.45f};
  BuildCloseButton(scene, screen, overlay);
  // Just above the list panel's lower edge: 4.8 down to the edge, less 0.42, puts the centre 4.38
  // below the middle.
  BuildLinkButton(scene, screen, overlay, cam.center + eng::Vec2{0, -view->listPanelSize.y * 0.5f + 0.42f});
  overlay->screen = screen;
  // Switched off last, once everything is attached. Only the screen is hidden, so the host and its
  // ServicesOverlay remain active.
  screen->SetActive(false);
}

}  // namespace

// ADS comes first: GameCore's creation step writes the stored cooldown into it.
void BuildServices(eng::Scene& scene, const SceneOptions& options) {
  (void)options;
  scene.CreateObject("ADS")->AddComponent<ADS>();
  scene.CreateObject("GooglePlayS")->AddComponent<GooglePlayS>();
  BuildOverlay(scene);
}

// The button's own image is the dimmed base; over it the cooldown fill sweeps round as the
// cooldown runs, and the "+20" caption with its coin shows while the offer is open.
void DressVideoButton(eng::Scene& scene, eng::Button* button) {
  // Looked up by name because controllers register their instance only when the scene begins, and
  // this can run while it is still being built.
  eng::GameObject* host = scene.Find("ADS");
  ADS* ads = host != nullptr ? host->GetComponent<ADS>() : nullptr;
  eng::Image* base = button->TargetImage();
  // Without the controller or an image to build on, the button is left exactly as it was.
  if (ads == nullptr || base == nullptr) return;
  eng::GameObject* go = button->gameObject();
  base->color = eng::Color::Rgba8(64, 62, 88);
  ads->videoAnimator = go->AddComponent<eng::Animator>();

  auto* fill = scene.CreateObject("cooldownImage", go)->AddComponent<eng::Image>();
  // Same sprite and size as the base, so the sweep uncovers the button's own shape in place.
  fill->sprite = base->sprite;
  fill->size = base->size;
  fill->fill = eng::Image::Fill::Radial;
  fill->raycastTarget = false;
  // The layers over the base are the fill at +1, the VideoButtonLook at +2 and the caption and
  // coin at +3; keep the order when adding another.
  fill->sortingOrder = base->sortingOrder + 1;
  ads->cooldownImage = fill;

  const float s = base->size.x;
  eng::GameObject* caption = scene.CreateObject("textReward", go);
  // Offsets are shares of the button's width. For a square button 1.0 wide the caption's centre
  // lies 0.64 below the middle, 0.14 under the lower edge, with the coin at the same height to its
  // right.
  caption->SetLocalPosition({-s * 0.14f, -s * 0.64f, 0});
  auto* label = caption->AddComponent<eng::Text>();
  label->text = std::string(SceneStrings(scene).Get("videoReward"));
  label->fontSize = FontSize(scene, 0.037f);
  label->color = UiArt::kTitle;
  label->sortingOrder = base->sortingOrder + 3;
  ads->textReward = caption;

  eng::GameObject* coin = scene.CreateObject("imageReward", go);
  coin->SetLocalPosition({s * 0.34f, -s * 0.64f, 0});
  auto* coinImage = coin->AddComponent<eng::Image>();
  coinImage->sprite = UiArt::Coin(scene, s * 0.3f);
  coinImage->size = {s * 0.3f, s * 0.3f};
  coinImage->raycastTarget = false;
  coinImage->sortingOrder = base->sortingOrder + 3;
  ads->imageReward = coin;

  // Added after the animator and the fill exist, since it is handed pointers to both.
  auto* look = go->AddComponent<VideoButtonLook>();
  look->animator = ads->videoAnimator;
  look->ads = ads;
  look->fill = fill;
  look->size = s;
  look->secondsFormat = std::string(SceneStrings(scene).Get("videoCooldown"));
  look->sortingOrder = base->sortingOrder + 2;
}

std::string OpenOverlay(eng::Scene& scene) {
  ServicesOverlay* overlay = OverlayOf(scene);
  if (overlay == nullptr) return "";
  // Refreshed before it is asked what it shows, so the answer is current even if the overlay has
  // not updated this frame.
  overlay->Refresh();
  const char* name = ServicesOverlay::Name(overlay->Shown());
  // Name can give null, and building a std::string from null is undefined, so null becomes the
  // empty string that callers read as closed.
  return name != nullptr ? name : "";
}

void DescribeServices(eng::Scene& scene, nlohmann::json& out) {
  nlohmann::json video = nlohmann::json::object();
  const eng::AdNetwork* network = scene.platform().ads;
  video["showing"] = network != nullptr && network->IsShowing();
  const ADS* ads = ADS::instance;
  video["videoAdsBool"] = ads != nullptr && ads->videoAdsBool;
  video["adsTimer"] = ads != nullptr ? ads->adsTimer : 0.0f;
  // A static member, so it needs no GameCore instance, unlike the ADS values above, which fall
  // back to false and 0.
  video["showVideoADSCount"] = GameCore::showVideoADSCount;
  // Null means there is no fill image to read, which keeps that case apart from a fill of 0.
  video["fill"] = ads != nullptr && ads->cooldownImage != nullptr ? nlohmann::json(ads->cooldownImage->fillAmount)
                                                                  : nlohmann::json(nullptr);
  out["video"] = video;
  const std::string open = OpenOverlay(scene);
  out["overlay"] = open.empty() ? nlohmann::json(nullptr) : nlohmann::json(open);
  // What the open screen lists (the achievements with their progress, the device's scores).
  nlohmann::json rows = nlohmann::json::array();
  // Rows are listed only while a screen is open; otherwise overlayRows is an empty array, not
  // null.
  if (const ServicesOverlay* overlay = OverlayOf(scene); overlay != nullptr && !open.empty()) {
    for (const ServicesOverlay::Row& r : overlay->Rows())
      rows.push_back({{"title", r.title}, {"detail", r.detail}, {"unlocked", r.unlocked}});
  }
  out["overlayRows"] = rows;
}

}  // namespace sw
