// The collection screen: the loot-box menu panel with its two pages, the two chests and the
// bindings of its buttons. The panel rests at the camera's centre; UIController parks it one
// screen to the left at creation.
#include <string>

#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "scene/DrawLayers.h"
#include "scene/SceneBuilders.h"
#include "scene/TapTargets.h"
#include "scene/UiParts.h"
#include "scene/art/ChestView.h"
#include "scene/art/CollectionArt.h"
#include "scene/art/LootBoxMenuView.h"
#include "scene/art/ThrowArt.h"
#include "scene/art/UiArt.h"
#include "throwing/ThrowObjectController.h"
#include "ui/TailController.h"
#include "ui/UIController.h"
#include "ui/UpDownSizeButton.h"

namespace sw {

namespace {

// Tiles of 1.28 on a step of 1.45 leave gaps of 0.17, and three columns take 2 * 1.45 + 1.28 =
// 4.18 in width.
constexpr float kCell = 1.28f;
constexpr float kCellStep = 1.45f;
constexpr float kGridTopY = 4.35f;  // world y of the first row
constexpr float kChestY = 6.85f;
// Puts the button's centre at 6.85 - 1.3 = 5.55 and its lower edge at 5.18, just above the first
// row of tiles, which ends at 4.35 + 0.64 = 4.99. Moving the chest or the grid has to keep that
// gap.
constexpr float kOpenButtonDrop = 1.3f;  // below the chest's centre
constexpr eng::Vec2 kOpenButtonSize{2.7f, 0.74f};
constexpr eng::Vec2 kTabSize{2.4f, 0.66f};
constexpr float kTabX = 1.3f;
constexpr const eng::Color kLocked = eng::Color::Rgba8(120, 112, 150);
constexpr const eng::Color kReady = eng::Color::Rgba8(255, 92, 120);
constexpr const eng::Color kUnavailable = eng::Color::Rgba8(104, 98, 140);

// What the builders below share during one call of BuildLootBoxMenu. It lives on that function's
// stack, so button handlers must capture the controller pointer and not this struct.
struct Menu {
  eng::Scene& scene;
  UIController* ui;
  LootBoxMenuView* view;
  const Strings& text;
  eng::GameObject* root;
  float top;    // world y of the screen's top edge
  float halfW;  // half the screen's width
};

std::string Text(const Menu& m, const char* key) { return std::string(m.text.Get(key)); }

// A button of the menu: its image catches touches; press feedback and the click sound first.
eng::Button* AddButton(eng::GameObject* go, const eng::Sprite* sprite, eng::Vec2 size, int order) {
  // BuildGrid and BuildChest reach this image again through the button's TargetImage to tint it.
  AddImage(go, sprite, size, order, true);
  go->AddComponent<UpDownSizeButton>();
  auto* button = go->AddComponent<eng::Button>();
  button->onClick.Subscribe([] { ClickSound(); });
  return button;
}

void BuildBackdrop(Menu& m) {
  const eng::Camera& cam = m.scene.MainCamera();
  // Slightly larger than the view, by 0.05 at each side and 0.1 at top and bottom, so no edge of
  // the field shows.
  const eng::Vec2 size{2 * m.halfW + 0.1f, 2 * cam.halfHeight + 0.2f};
  // It catches every touch that no button takes, so nothing reaches the field underneath.
  AddImage(Place(m.scene, "lootBoxBackdrop", m.root, cam.center), CollectionArt::Backdrop(m.scene, size.x, size.y), size,
           layer::kCollection, true);
}

void BuildTopBar(Menu& m) {
  eng::Scene& s = m.scene;
  const float y = m.top - 0.55f;
  AddText(Place(s, "collectionTitle", m.root, {0, y}), Text(m, "collectionTitle"), FontSize(s, 0.058f), UiArt::kTitle,
          layer::kCollectionBar + 2)->maxWidth = 2.6f;
  const float size = 0.66f;
  eng::Button* close = AddButton(Place(s, tap::kCloseCollection, m.root, {-m.halfW + 0.55f, y}),
                                 CollectionArt::CloseIcon(s, size), {size, size}, layer::kCollectionBar);
  UIController* ui = m.ui;
  close->onClick.Subscribe([ui] { ui->CloseLootBoxesMenu(); });
  // The button takes no press until its interactable flag is set, which has to happen when the
  // panel opens.
  close->interactable = false;
  ui->closeLootBoxMenu = close;
  const float icon = 0.34f;
  AddImage(Place(s, "coinIcon", m.root, {m.halfW - 1.2f, y}), UiArt::Coin(s, icon), {icon, icon}, layer::kCollectionBar, false);
  // The "0" only fills the label until the controller, which keeps the pointer, writes the
  // balance.
  ui->moneyTextLootBoxMenu =
      AddText(Place(s, "coins", m.root, {m.halfW - 0.66f, y}), "0", FontSize(s, 0.05f), UiArt::kLabel, layer::kCollectionBar + 2);
}

// A tab: its button image, the lit mark over it (opaque while its page is shown), the label.
eng::Button* BuildTab(Menu& m, const char* name, float x, const char* label, eng::Image** mark, bool shown) {
  eng::Scene& s = m.scene;
  eng::GameObject* go = Place(s, name, m.root, {x, m.top - 1.45f});
  eng::Button* tab = AddButton(go, CollectionArt::Tab(s, kTabSize.x, kTabSize.y, false), kTabSize, layer::kCollectionBar);
  // Place takes world coordinates even for a child, so the mark and the label repeat the tab's own
  // position. The x values count from 0, which relies on the camera being centred on x = 0.
  eng::Image* lit = AddImage(Place(s, "mark", go, {x, m.top - 1.45f}), CollectionArt::Tab(s, kTabSize.x, kTabSize.y, true),
                             kTabSize, layer::kCollectionBar + 1, false);
  // Both tabs carry a lit mark and differ only in its alpha, so changing the page means changing
  // two alphas.
  lit->color = lit->color.WithAlpha(shown ? 1.0f : 0.0f);
  AddText(Place(s, "label", go, {x, m.top - 1.45f}), Text(m, label), FontSize(s, 0.04f), UiArt::kLabel, layer::kCollectionBar + 3)
      ->maxWidth = kTabSize.x - 0.4f;
  // The tab of the page on show is disabled, so pressing it cannot ask for the page that is
  // already there.
  tab->interactable = !shown;
  *mark = lit;
  return tab;
}

void BuildTabs(Menu& m) {
  UIController* ui = m.ui;
  // The star page is shown first; the left tab leads to the tail page, the right one back.
  ui->leftPage = BuildTab(m, tap::kTrailsPage, -kTabX, "tabTrails", &ui->leftPageImage, false);
  ui->leftPage->onClick.Subscribe([ui] { ui->TailPageMenu(); });
  // Built as shown, to agree with BuildLootBoxMenu and BuildChests, which hide the tail grid and
  // the tail chest; the three must change together.
  ui->rightPage = BuildTab(m, tap::kStarsPage, kTabX, "tabStars", &ui->rightPageImage, true);
  ui->rightPage->onClick.Subscribe([ui] { ui->ThrowPageMenu(); });
}

// The nine skins of one kind; tiles tinted until owned, a lock over each one not owned.
eng::GameObject* BuildGrid(Menu& m, const char* boxName, bool tails,
                           LootBoxMenuView::Grid& grid) {
  eng::Scene& s = m.scene;
  UIController* ui = m.ui;
  eng::GameObject* box = Place(s, boxName, m.root, {0, kGridTopY});
  const eng::Sprite* lock = CollectionArt::Lock(s, 0.46f);
  // Images are appended in skin order, so an image's index is the skin's index. Building the same
  // grid twice would append a second set and break that match.
  std::vector<eng::Image*>& images = tails ? ui->tailImages : ui->spriteImages;
  for (int i = 0; i < ThrowArt::kSkinCount; ++i) {
    const std::string name = tap::SkinCell(tails, i);
    // Fills rows from the left, three to a row: i = 5 gives column 5 % 3 - 1 = 1 and row 5 / 3 =
    // 1, so x = 1.45 and y = 4.35 - 1.45 = 2.9. The division has to stay an integer one.
    const eng::Vec2 at{static_cast<float>(i % 3 - 1) * kCellStep, kGridTopY - static_cast<float>(i / 3) * kCellStep};
    eng::GameObject* cell = Place(s, name.c_str(), box, at);
    const eng::Sprite* tile = tails ? ThrowArt::TailTile(s, i, kCell) : ThrowArt::StarTile(s, i, kCell);
    eng::Button* button = AddButton(cell, tile, {kCell, kCell}, layer::kCollectionCell);
    // Every tile starts with the locked tint and a padlock, whatever the player owns; owned skins
    // have to be shown as such afterwards.
    button->TargetImage()->color = kLocked;
    images.push_back(button->TargetImage());
    if (tails) {
      // The index is captured by value, so each cell keeps its own number after the loop ends.
      button->onClick.Subscribe([ui, i] { ui->ChangeTail(i); });
    } else {
      button->onClick.Subscribe([ui, i] { ui->ChangeSprite(i); });
    }
    eng::GameObject* padlock = Place(s, "lock", cell, at + eng::Vec2{0.4f, -0.4f});
    AddImage(padlock, lock, {0.46f, 0.46f}, layer::kCollectionCell + 2, false);
    grid.cells[static_cast<std::size_t>(i)] = cell;
    grid.locks[static_cast<std::size_t>(i)] = padlock;
  }
  // One mark serves the whole grid and starts at the top middle cell. It is 0.14 larger than a
  // tile, which leaves a rim of 0.07 around it, and it is drawn above the tiles but under the
  // locks.
  grid.worn = Place(s, "worn", box, {0, kGridTopY});
  AddImage(grid.worn, CollectionArt::WornMark(s, kCell + 0.14f), {kCell + 0.14f, kCell + 0.14f}, layer::kCollectionCell + 1, false);
  return box;
}

// The page overlay, and over the tabs a clear shield, so that no second page change (and no
// skin choice) starts while one fades.
void BuildOverlay(Menu& m) {
  eng::Scene& s = m.scene;
  // The overlay reaches from 0.1 below the tabs to the bottom of the screen. With the view from
  // -0.6 to 10.6 that is 8.72 down to -0.6, so it is 9.32 high and centred at 4.06.
  const float tabsBottom = m.top - 1.45f - kTabSize.y * 0.5f - 0.1f;
  const float bottom = s.MainCamera().center.y - s.MainCamera().halfHeight;
  eng::GameObject* overlay = Place(s, "alphaGO", m.root, {0, (tabsBottom + bottom) * 0.5f});
  // There is no sprite and the colour starts at alpha 0, yet the image still catches touches; that
  // is what blocks the page during a fade.
  eng::Image* image = AddImage(overlay, nullptr, {2 * m.halfW, tabsBottom - bottom}, layer::kCollectionOverlay, true);
  image->color = eng::Color::Rgba8(30, 26, 58, 0);
  // A child of the overlay, so both go on and off together. At 1.0 high it runs from 8.65 to 9.65
  // in that same view: it meets the overlay without a gap and leaves the close button, whose lower
  // edge is at 9.72, free to press.
  eng::Image* shield = AddImage(Place(s, "tabShield", overlay, {0, m.top - 1.45f}), nullptr, {2 * m.halfW, 1.0f},
                                layer::kCollectionShield, true);
  shield->color = eng::Color{0, 0, 0, 0};
  // Off at rest, or it would swallow every touch on the page.
  overlay->SetActive(false);
  m.ui->alphaGO = overlay;
  m.ui->alphaImage = image;
}

// What differs between the two chests. The spec is only read during the build, so the local ones
// in BuildChests may go afterwards.
struct ChestSpec {
  const char* name;
  const char* dropName;
  const char* buttonName;
  const CollectionArt::ChestLook* look;
  float dropScale;
};

// A chest, its drop display and its open button, which rides with it.
eng::GameObject* BuildChest(Menu& m, const ChestSpec& spec, LootBoxMenuView::OpenButton& view) {
  eng::Scene& s = m.scene;
  // The chest has no parent, so it does not move with the panel and has to be brought in
  // separately. It starts one full screen width left of the centre.
  eng::GameObject* chest = Place(s, spec.name, nullptr, {-2 * m.halfW, kChestY});
  auto* animator = chest->AddComponent<eng::Animator>();
  auto* look = chest->AddComponent<ChestView>();
  look->animator = animator;
  look->sortingOrder = layer::kCollectionChest;
  // The art is made at the sizes that ChestView declares, so those fields are the one place to
  // change a chest's size.
  look->body = CollectionArt::ChestBody(s, *spec.look, look->bodySize.x, look->bodySize.y);
  look->lid = CollectionArt::ChestLid(s, *spec.look, look->lidSize.x, look->lidSize.y);
  look->glow = CollectionArt::Glow(s, 1);
  look->ray = CollectionArt::Ray(s, 0.3f, 1.5f);
  look->light = spec.look->light;
  look->dropScale = spec.dropScale;
  auto* drop = Place(s, spec.dropName, chest, {-2 * m.halfW, kChestY})->AddComponent<eng::SpriteRenderer>();
  drop->sortingOrder = layer::kCollectionChest + 2;
  // Only the renderer is disabled, not its object, so the drop stays hidden until it is enabled.
  drop->SetEnabled(false);
  look->drop = drop;

  eng::GameObject* go = Place(s, spec.buttonName, chest, {-2 * m.halfW, kChestY - kOpenButtonDrop});
  eng::Button* open = AddButton(go, CollectionArt::WideButton(s, kOpenButtonSize.x, kOpenButtonSize.y), kOpenButtonSize,
                                layer::kCollectionChest + 4);
  view.image = open->TargetImage();
  // Starts in the ready colour; the view gets the image, the caption and the price so that it can
  // change them later.
  view.image->color = kReady;
  eng::GameObject* caption = s.CreateObject("caption", go);
  caption->SetLocalPosition({0, 0.03f, 0});
  view.caption = AddText(caption, Text(m, "openChest"), FontSize(s, 0.046f), UiArt::kLabel, layer::kCollectionChest + 6);
  // The coin and the figure hang under one object, so the whole price can be hidden at once. They
  // end up 0.46 and 0.88 right of the button's centre, inside its half-width of 1.35.
  view.price = s.CreateObject("price", go);
  view.price->SetLocalPosition({0.72f, 0.03f, 0});
  eng::GameObject* coin = s.CreateObject("coinIcon", view.price);
  coin->SetLocalPosition({-0.26f, 0, 0});
  AddImage(coin, UiArt::Coin(s, 0.34f), {0.34f, 0.34f}, layer::kCollectionChest + 6, false);
  eng::GameObject* figure = s.CreateObject("figure", view.price);
  figure->SetLocalPosition({0.16f, 0, 0});
  // Written from the controller's own constant, so the figure on the button follows a change of
  // price.
  AddText(figure, std::to_string(UIController::kChestPrice), FontSize(s, 0.046f), UiArt::kLabel, layer::kCollectionChest + 6);
  return chest;
}

void BuildChests(Menu& m) {
  UIController* ui = m.ui;
  const ChestSpec stars{"chest", "spriteDropThrowObject", tap::kOpenStarChest, &CollectionArt::kStarChest, 1.45f};
  const ChestSpec tails{"chest2", "spriteDropTail", tap::kOpenTailChest, &CollectionArt::kTailChest, 1.3f};
  ui->chest = BuildChest(m, stars, m.view->starButton);
  ui->chest2 = BuildChest(m, tails, m.view->tailButton);
  // The drop's renderer is the only SpriteRenderer that BuildChest adds. Another one placed before
  // it in the chest would be found here instead.
  ui->spriteDropThrowObject = ui->chest->GetComponentInChildren<eng::SpriteRenderer>(true);
  ui->spriteDropTail = ui->chest2->GetComponentInChildren<eng::SpriteRenderer>(true);
  // The button is found by the name the spec gave it, so both places must use the same constant.
  ui->chest->FindChild(tap::kOpenStarChest)->GetComponent<eng::Button>()->onClick.Subscribe([ui] { ui->OpenSpriteCase(); });
  ui->chest2->FindChild(tap::kOpenTailChest)->GetComponent<eng::Button>()->onClick.Subscribe([ui] { ui->OpenTailCase(); });
  ui->chest2->SetActive(false);
}

void BuildHint(Menu& m) {
  eng::Scene& s = m.scene;
  const float bottom = s.MainCamera().center.y - s.MainCamera().halfHeight;
  eng::Text* hint = AddText(Place(s, "collectionHint", m.root, {0, bottom + 0.55f}), Text(m, "collectionHint"),
                            FontSize(s, 0.037f), UiArt::kCaption, layer::kCollectionCell);
  hint->maxWidth = 2 * m.halfW - 0.4f;
  m.ui->collectionHintText = hint;
  // The default text and colour are kept beside the label, so the hint can be put back after it
  // has been changed.
  m.ui->collectionHintDefault = hint->text;
  m.ui->collectionHintColour = hint->color;
  m.ui->skinLockedText = Text(m, "skinLocked");
}

}  // namespace

void BuildLootBoxMenu(eng::Scene& scene) {
  eng::GameObject* uiRoot = scene.Find("UI");
  UIController* ui = uiRoot != nullptr ? uiRoot->GetComponent<UIController>() : nullptr;
  // The panel needs an object called "UI" with a UIController on it, so that has to be built
  // earlier; otherwise nothing of this screen is created.
  if (ui == nullptr) return;
  const eng::Camera& cam = scene.MainCamera();
  eng::GameObject* root = Place(scene, "lootBoxesMenuGO", nullptr, cam.center);
  auto* view = root->AddComponent<LootBoxMenuView>();
  const Strings& text = SceneStrings(scene);
  // The view keeps its own copies of the captions and colours for the states of the open buttons.
  view->openText = std::string(text.Get("openChest"));
  view->needText = std::string(text.Get("needCoins"));
  view->allOwnedText = std::string(text.Get("allCollected"));
  view->ready = kReady;
  view->unavailable = kUnavailable;
  // The values follow the order of the fields in Menu; the last two are the screen's top edge and
  // half its width, taken once from the camera.
  Menu m{scene, ui, view, text, root, cam.center.y + cam.halfHeight, cam.HalfWidth()};
  ui->lootBoxesMenuGO = root;

  BuildBackdrop(m);
  BuildTopBar(m);
  BuildTabs(m);
  ui->throwBox = BuildGrid(m, "throwBox", false, view->stars);
  ui->tailBox = BuildGrid(m, "tailBox", true, view->tails);
  // Hidden only after it is complete, so the tail images, locks and handlers exist before its page
  // is first shown.
  ui->tailBox->SetActive(false);
  BuildChests(m);
  BuildOverlay(m);
  BuildHint(m);
}

}  // namespace sw
