#pragma once

#include <functional>
#include <string>
#include <vector>

#include "levels/chain/PartScene.h"
#include "toolkit/SoundCues.h"

namespace eng {
class Label;
class Layer;
class RenderTexture;
}  // namespace eng

class ScaleRotSprite;
class welldone;

// The last scene of a cooking chain, on the cooking-step skeleton. The next button does not
// leave: its tag counts the decoration stages (1 at start), each with one paged panel rising
// from the bottom. Past the last stage an end popup offers eat (the treat becomes one picture
// bitten away point by point until the well-done overlay covers the scene) or gift (the treat
// is photographed and the gift box follows through a fade). Both write the finished-treat
// pictures "savedIMG1.png", "FinalfullImage.png" and "itemImage_<itemDoneCTR>.png".
//
// What differs between the chains is data (Finish, given to the constructor with the
// skeleton's row) or a virtual hook: the items a pick acts on (PanelTapAction), the taps
// that hit no item (classTap), what the photo draws (drawFinalTreat), the crop mask, what
// the eat picture leaves out and hides. Stickers are tagged 1000 + n, pieces 4000 + n, unless
// the chain's Finish numbers them from elsewhere.
class FinalPart : public PartScene {
public:
    static constexpr int kStickerTagBase = 1000;
    static constexpr int kPieceTagBase = 4000;
    static constexpr int kBitePoints = 20;
    // The overlay comes with this many eaten points; the last point is never needed.
    static constexpr int kBitesToFinish = 19;
    static constexpr int kItemsPerPage = 4;
    static constexpr int kEatPictureZ = 50;
    static constexpr int kEatLabelZ = 98;
    static constexpr int kPopupZ = 950;
    static constexpr int kPopupButtonZ = 1000;
    static constexpr float kParked = 100000.0f;
    // Opacity of a usable page arrow and of a disabled one.
    static constexpr uint8_t kArrowOn = 255;
    static constexpr uint8_t kArrowOff = 150;

    // How eat goes on after the tap.
    enum class EatForm {
        // Confetti for 5 s, then 9.5 s after the tap the photo, the eat picture and the
        // label sliding in, waiting 3.5 s and out.
        Celebration,
        // The label slides in at once (0.8 s), waits 1.5 s, slides out (0.7 s); its end takes
        // the photo and makes the eat picture.
        LabelAtOnce,
    };

    // Where a chain's panels stand. Positions in the panel layer; items on the page slots
    // x = 196, 366, 522, 680 moved by -53.
    struct PanelLayout {
        eng::Vec2 back{387, 249};       // "CommonPanel.png"
        eng::Vec2 nextArrow{733, 252};  // "CommonPanel_Next.png", opacity 255
        eng::Vec2 prevArrow{58, 251};   // "CommonPanel_Previous.png", opacity 150
        float itemY = 253;
        int z = 2;             // the panel layers' z in the scene
        float shownY = -2.6f;  // y of the panel on screen, in units of I5_Height
        float drop = 800;      // how far below that the other panels wait
    };

    // The values of one chain's finish. Defaults are the donut's.
    struct Finish {
        int lastStage = 5;      // past it the end popup opens
        int wellDoneLevel = 1;  // RunningLevel at the 19th bite
        // [s - 1]: the voice played when stage s is left; null or "" plays none.
        std::vector<const char*> stageVoices;
        PanelLayout panels;
        // The level button: effects kept, the banner before the interstitial.
        BaseScreen::LevelExit levelExit{BaseScreen::ExitSounds::Keep, {}, true, true};
        float popupScale = 1.26f;        // "Complete_PopupBg.png" when it opens
        bool stickersOffAtPopup = true;  // stickers lose touch when the popup opens
        bool guardBlocksPanels = true;   // the busy guard also stops the panel rules
        EatForm eatForm = EatForm::Celebration;
        double eatGuard = 11.0;  // the background's delay after eat
        double eatOutEat = 1.0, eatOutPopup = 2.0, eatOutGift = 1.0;  // moves by (0, -1500)
        double eatLock = 4.0;
        bool eatStopsSounds = false;  // every effect and the voice stop at eat
        const char* eatVoice = "Are you hungry than tap on it.mp3";
        double giftGuard = 11.0;
        double giftFade = 0.5;  // the fade into the gift box
        int biteStage = 6;      // bites count at this stage only
        int eatParticlesZ = 0;
        // 20 design points, each stored as (x * RX, y * RY + biteYOffset); null: none.
        const eng::Vec2* bitePoints = nullptr;
        float biteYOffset = 180;
        // The crop mask of the item picture, at (x * RX, y * RY + maskYOffset).
        std::string maskFile;
        eng::Vec2 maskPosition;
        float maskYOffset = 0;
        // "savedIMG1.png"'s size; zero: the window's.
        eng::Size photoSize;
        // "FinalfullImage.png" is the same drawing as "savedIMG1.png" when both are 768 x 1024
        // (drawFinalTreat draws each node with its own transform): the photo's file is copied
        // instead of drawn and encoded twice. Off for a chain whose full picture differs.
        bool fullPictureIsPhoto = true;
        // The confetti pictures of the celebration; empty: the chains' fifteen.
        std::vector<const char*> confetti;
        // The cue of a page-arrow tap.
        void (*arrowCue)() = TapSound;
        // With the label at once: "object entry.mp3" at the eat tap and as the label leaves.
        bool eatLabelCues = true;
        // A confetti piece falls 1500 and, where set, the top row's lift (2.6 x I5_Height) too.
        bool confettiFallsPastTopRow = true;
        // The gift takes the photo first; off for a chain that took it earlier.
        bool photoAtGift = true;
        // The tags of the first sticker and the first piece; later ones count up.
        int firstStickerTag = kStickerTagBase + 1;
        int firstPieceTag = kPieceTagBase + 1;
    };

    // One decoration panel, a layer of the scene holding its pictures at z 3.
    struct Panel {
        eng::Layer* layer = nullptr;  // child of the scene at the layout's z
        eng::Sprite* back = nullptr;  // children of the layer
        eng::Sprite* nextArrow = nullptr;
        eng::Sprite* prevArrow = nullptr;
        eng::Sprite* marker = nullptr;    // "CommonSelectedItem.png", parked until a pick
        std::vector<eng::Sprite*> items;  // items[n - 1] is item n; tag 1 = the picked one
        int page = 0;                     // pages of kItemsPerPage items
        eng::Vec2 touch;                  // the last touch began, in the layer's space
        int pages() const { return int(items.size() + kItemsPerPage - 1) / kItemsPerPage; }
    };

    // Builds the skeleton (which calls Create_PlayArea), then the eat label, the bite
    // points, the eat and gift buttons and the popup background at scale 0.
    bool init() override;
    // The finish's rule walk: eat, gift, popup up, level button, next, busy guard, page
    // arrows, items, the class's taps, eating taps. Always claims.
    bool onTouchesBegan(eng::Touch* touch, eng::Event* event) override;
    // While a sticker is handled the level button shows only while no sticker holds a touch.
    void update(float dt) override;

    // Show the next or previous page of the current panel.
    void NextBtnAction();
    void PrevBtnAction();
    // Acts on the item just picked (selectedItem) of the current panel; the class's own.
    virtual void PanelTapAction() {}
    // Writes "savedIMG1.png" and, through FinalMaskedSprite, the full and the item picture.
    // A chain that photographs something else overrides both.
    virtual void TakeFinalPhoto();
    // Writes "FinalfullImage.png" (768 x 1024) and the mask-sized item picture
    // "itemImage_<itemDoneCTR>.png". Neither sprite is added to the scene; null does nothing.
    virtual void FinalMaskedSprite(eng::Sprite* photo, eng::Sprite* mask, float, float);
    // Turns the decorated treat into the eat picture.
    void TapToEat();
    // One falling decoration piece of the eat celebration.
    void ViewCompletePaticle(float dt = 0);

    // --- state read by the chains and tests ---------------------------------------------
    // The next button's tag: the stage.
    int stage() const;
    int getPanelIndex() const { return panelIndex; }
    // Panel s (1-based), null outside.
    Panel* panel(int s);
    // The panel on screen, or null.
    Panel* currentPanel() { return panel(panelIndex); }
    int getSelectedItem() const { return selectedItem; }
    int getStickerCounter() const { return stickerCounter; }
    int getPieceCounter() const { return pieceCounter; }
    bool isEndPopupShown() const { return endPopupShown; }
    int getEatenCount() const { return eatenCount; }
    bool isEaten(int point) const { return point >= 1 && point <= kBitePoints && eaten[point - 1]; }
    const std::vector<eng::Vec2>& getBitePoints() const { return bitePoints; }
    // Children of the layer; null before they exist (eatPicture until TapToEat).
    eng::Sprite* getEatButton() const { return eatBtn; }
    eng::Sprite* getGiftButton() const { return giftBtn; }
    eng::Sprite* getPopupBackground() const { return popupBg; }
    eng::Label* getEatLabel() const { return eatLabel; }
    eng::RenderTexture* getEatPicture() const { return eatPicture; }
    welldone* getWellDone() const { return wellDone; }
    const Finish& getFinish() const { return finish_; }

protected:
    FinalPart(const Values& values, const Finish& finish);

    // --- hooks --------------------------------------------------------------------------
    // Stage advance: the next button's tap at a stage up to the last.
    virtual void advanceStage();
    // After every stage change; `stage` is the new one (the popup's is lastStage + 1).
    virtual void onStageEntered(int /*stage*/) {}
    // Rule 9: the items of the current panel. Default: the first item whose box holds the
    // point is picked, then PanelTapAction and "tap selection from panel.mp3".
    virtual bool tryPanelItems();
    // Rule 10: taps that hit no item (tabs, pieces, painting). Return true to stop.
    virtual bool classTap() { return false; }
    // Rule 11: taps while eating. Default: a bite.
    virtual bool tryEatingTap() { return tryBite(); }
    // The eat and the gift tap.
    virtual void Eat();
    virtual void Gift();
    // Draws the decorated treat into the render texture begun by the caller, each node with
    // its own transform: the product nodes, the painted layer, the stickers, the pieces.
    virtual void drawFinalTreat();
    // The full picture's own drawing (when it is not the photo's file); default: the same as
    // the photo's.
    virtual void drawFullPicture() { drawFinalTreat(); }
    // The crop mask of the item picture (not added to the scene); default from Finish.
    virtual eng::Sprite* createPhotoMask();
    // Around the eat picture's capture of the whole layer.
    virtual void beforeEatCapture() {}
    virtual void afterEatCapture() {}
    // What is hidden once the eat picture stands for the treat: the product nodes, every
    // sticker and piece; the painted layer is cleared.
    virtual void hideEatenTreat();

    // --- pieces the chains build with ------------------------------------------------------
    // Panel s = panels.size() + 1 with its items (items past the first page at scale 0):
    // panel 1 on screen, the others `drop` below. Returns it; the reference (and panel())
    // holds until the next addPanel.
    Panel& addPanel(const std::vector<std::string>& itemFiles, float itemY);
    // Shows page `page` (clamped) of the panel: marker parked, that page's items at scale
    // 1 and the rest 0, the marker onto a shown item with tag 1, the arrows by the page.
    void showPage(Panel& p, int page);
    // Tags every item 0 and item n 1, and puts the marker on item n.
    void markItem(Panel& p, int n);
    // The first item (1-based) of the panel whose box holds its touch point; 0 for none, or
    // when `skipMarked` and the point also lies in the marker's box.
    int hitPanelItem(const Panel& p, bool skipMarked) const;
    // A sticker widget tagged with the next sticker number, added to the layer.
    ScaleRotSprite* addSticker(const std::string& file, const eng::Vec2& position, int z);
    // A piece sprite tagged with the next piece number, added to the layer.
    eng::Sprite* addPiece(const std::string& file, const eng::Vec2& position, int z);
    // Every existing sticker widget (the first sticker tag to the counter), in tag order.
    void forEachSticker(const std::function<void(ScaleRotSprite*)>& fn) const;
    // Every existing piece (the first piece tag to the counter), in tag order.
    void forEachPiece(const std::function<void(eng::Node*)>& fn) const;
    // Every sticker stops taking new touches.
    void disableStickers();
    // Whether the busy guard (the background's actions) is idle.
    bool guardIdle() const;
    // The walk's first rules: eat and gift (each while the guard is idle and its button at
    // scale 1), then, ending the walk (true), the open end popup or the level button.
    bool tryEndPopup();
    // The bite rule: while the eat picture exists at the bite stage, fewer than 19 points
    // eaten and the eat button at scale 1. Returns whether a bite was made.
    bool tryBite();
    // Photo, then the eat picture.
    void startEating();
    // The eat label: placed left of the screen, slides in over `in` s, waits, ToolExit,
    // slides out over `out` s; then startEating when asked.
    void slideEatLabel(double in, double wait, double out, bool thenEat);

    Finish finish_;
    int panelIndex = 1;
    int selectedItem = 0;
    int toppingTab = 1;
    int stickerCounter = kStickerTagBase;  // the last tag given (first tag - 1 before any)
    int pieceCounter = kPieceTagBase;
    bool endPopupShown = false;
    bool firstSticker = false;
    std::vector<Panel> panels;                   // panels[s - 1] is panel s
    std::vector<eng::Node*> productNodes;        // children of the layer: the treat itself
    eng::RenderTexture* paintedLayer = nullptr;  // child of the layer, or null
    eng::Sprite* eatBtn = nullptr;               // children of the layer
    eng::Sprite* giftBtn = nullptr;
    eng::Sprite* popupBg = nullptr;
    eng::Label* eatLabel = nullptr;
    eng::RenderTexture* eatPicture = nullptr;  // child of the layer from TapToEat on
    welldone* wellDone = nullptr;              // child of the layer after the 19th bite
    std::vector<eng::Vec2> bitePoints;
    bool eaten[kBitePoints] = {};
    int eatenCount = 0;

private:
    void readFinalTouch(eng::Touch* touch);
    bool tryPageArrows();
    void openEndPopup();
    void eatCall(float dt = 0);

    // Saves the full picture: the photo's own file copied when it is the same drawing.
    void saveFullPicture(eng::RenderTexture* full);

    eng::RenderTexture* photoShot_ = nullptr;  // the capture of TakeFinalPhoto, during it only
    bool photoSaved_ = false;                  // "savedIMG1.png" holds photoShot_
};
