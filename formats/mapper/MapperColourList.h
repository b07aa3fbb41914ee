// The colour list our writer gives Mapper. Mapper draws by colour priority
// (a colour higher in the list over the lower ones), we draw strokes in
// their order; so every symbol's colours, in its drawing order, must climb
// the list. A colour that one symbol needs below and another above some
// other colour is listed twice, under a second name.
#pragma once

#include <QString>

#include <cstdint>
#include <vector>

class TColourList {
public:
    // Places one symbol's colours (in drawing order) and returns a slot for
    // each, in that order; a slot's index comes from Index once all symbols
    // are placed.
    std::vector<int> Place(const std::vector<int32_t>& colours);

    int Count() const { return int(Order.size()); }
    // Mapper's index (and priority) of a slot: 0 is drawn on top.
    int Index(int slot) const;
    // The colours from priority 0 on, and each one's name ("#RRGGBB", with
    // " (2)" for a second listing).
    std::vector<int32_t> Colours() const;
    std::vector<QString> Names() const;

    void Finish();

private:
    struct TSlot {
        int32_t Rgb = 0;
        int Copy = 1;
    };
    std::vector<TSlot> Slots;  // by slot
    std::vector<int> Order;  // slots from the bottom up
    std::vector<int> Position;  // by slot, after Finish
};
