// Where things lie in the model textures: the painters fill these
// rectangles and the model builders point their texture coordinates into
// them. Rectangles are in pixels of the picture, y down from the top.
#pragma once

namespace atlas {

struct Rect
{
    int x0, y0, x1, y1;
    int W() const { return x1 - x0; }
    int H() const { return y1 - y0; }
};

// The four tank pictures (czolg1..czolg4, 512 x 512) share one layout, so
// every hull and every gun can be built the same way.
namespace tank {
constexpr int Size = 512;
constexpr Rect Plate{0, 0, 256, 256};        // armour plates, projected at PlateDensity
constexpr Rect Deck{256, 0, 384, 128};       // engine deck louvres, one per deck
constexpr Rect Hatch{384, 0, 448, 64};       // round hatch seen from above
constexpr Rect Wheel{448, 0, 512, 64};       // road wheel face
constexpr Rect Dark{384, 64, 512, 128};      // dark gun metal
constexpr Rect Barrel{256, 128, 512, 160};   // gun tube: around across, along down
constexpr Rect Rubber{256, 160, 320, 224};   // tyres, seals
constexpr Rect Lamp{320, 160, 352, 192};     // lamp glass
constexpr Rect Lens{352, 160, 384, 192};     // sight and laser lens
constexpr Rect Glow{320, 192, 384, 224};     // energy coils, hover glow
constexpr Rect Emblem{384, 160, 448, 224};   // the side marking
constexpr Rect Fan{448, 160, 512, 224};      // hover fan seen from above
constexpr Rect Vent{256, 224, 384, 256};     // vent slats
constexpr Rect Stripe{384, 224, 512, 256};   // warning stripes
constexpr Rect Plate2{0, 256, 256, 384};     // turret plates
constexpr Rect Grille{256, 256, 384, 384};   // radiator grille
constexpr Rect Drum{384, 256, 512, 384};     // fuel drum: around across, along down
constexpr Rect TrackSide{0, 384, 512, 448};  // links seen from the side, whole width
constexpr Rect Tread{0, 448, 512, 512};      // tread seen from outside, whole width
constexpr float PlateDensity = 110.0f;       // pixels per model unit on plates
// The tracks scroll by half a cell (one model unit) of texture width per cell
// driven; a quarter of the texture per model unit keeps the tread still on
// the ground.
constexpr float TrackUPerUnit = 0.25f;
constexpr int TreadLinks = 32;  // links per texture width
}  // namespace tank

// wieza.tga (256 x 256): the gunner's tower.
namespace tower {
constexpr int Size = 256;
constexpr Rect Wall{0, 0, 256, 128};      // concrete ring wall: around across, height down
constexpr Rect Top{0, 128, 128, 256};     // the round deck seen from above
constexpr Rect Sandbag{128, 128, 256, 192};
constexpr Rect Metal{128, 192, 256, 256};
}  // namespace tower

// baza.tga (painted at 256 x 256, written at half that size): the base pad.
namespace base {
constexpr int Size = 256;
constexpr Rect Pad{0, 0, 192, 192};       // the landing pad seen from above
constexpr Rect Rim{192, 0, 256, 192};     // kerb sides
constexpr Rect Post{0, 192, 128, 256};    // corner posts
constexpr Rect Lamp{128, 192, 192, 256};  // beacon lamps
constexpr Rect Metal{192, 192, 256, 256};
}  // namespace base

// obiekt.tga (256 x 256): the building.
namespace building {
constexpr int Size = 256;
constexpr Rect Front{0, 0, 128, 128};     // wall with windows and the door
constexpr Rect Side{128, 0, 256, 128};    // wall with windows
constexpr Rect Roof{0, 128, 128, 256};    // flat roof seen from above
constexpr Rect Metal{128, 128, 192, 192}; // vents and masts
constexpr Rect Dish{192, 128, 256, 192};  // radar dish face
constexpr Rect Tank{128, 192, 192, 256};  // roof tank: around across
constexpr Rect Lamp{192, 192, 256, 256};
}  // namespace building

// beczka.tga (painted at 256 x 256, written at half that size): barrel, mine,
// marker and grenade.
namespace drum {
constexpr int Size = 256;
constexpr Rect Side{0, 0, 128, 128};      // barrel side: around across, height down
constexpr Rect Lid{128, 0, 192, 64};      // barrel lid
constexpr Rect MineTop{192, 0, 256, 64};  // mine seen from above
constexpr Rect MineSide{128, 64, 256, 96};
constexpr Rect Marker{128, 96, 256, 128}; // plain bright gradient
constexpr Rect Grenade{0, 128, 128, 256}; // segmented body: around across
constexpr Rect Metal{128, 128, 192, 192}; // fuse, lever, rims
constexpr Rect Light{192, 128, 256, 192}; // the mine's red lamp
}  // namespace drum

// paczki.tga (256 x 256): 4 x 4 item cells of 64 x 64; the crate model maps
// its faces into the top-left cell and the game shifts to the item's cell.
namespace items {
constexpr int Size = 256;
constexpr int CellSize = 64;
constexpr int Face0 = 10, Face1 = 54;  // the icon face inside a cell
}  // namespace items

}  // namespace atlas
