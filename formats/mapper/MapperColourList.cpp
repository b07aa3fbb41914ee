/*
 * Merges the colours of many symbols into one bottom-up order in which each symbol's colours climb
 * as it draws them. Place reuses or inserts slots, Finish turns the order into a position for each
 * slot, and Index reads those positions, so Finish must run after the last Place and before the
 * first Index. Slot numbers stay valid while later insertions shift positions.
 */
#include "formats/mapper/MapperColourList.h"

#include <unordered_map>

std::vector<int> TColourList::Place(const std::vector<int32_t>& colours)
{
    std::vector<int> placed;
    placed.reserve(colours.size());
    std::size_t at = 0;  // the place of the colour drawn before
    bool first = true;
    for (int32_t rgb : colours) {
        std::size_t found = Order.size();
        // Places {A, B} then {B, A}: B is found at 1, the search for A starts there and misses the
        // lower A, so the order becomes A, B, A (2).
        for (std::size_t j = at; j < Order.size(); ++j)
            if (Slots[std::size_t(Order[j])].Rgb == rgb) {
                found = j;
                break;
            }
        if (found == Order.size()) {
            int copies = 1;
            for (const TSlot& s : Slots)
                if (s.Rgb == rgb)
                    ++copies;
            Slots.push_back({rgb, copies});
            // A symbol's first colour, if new, goes on top; a later one goes directly above its
            // predecessor.
            found = first ? Order.size() : at + 1;
            Order.insert(Order.begin() + std::ptrdiff_t(found), int(Slots.size() - 1));
        }
        at = found;
        first = false;
        placed.push_back(Order[found]);
    }
    return placed;
}

void TColourList::Finish()
{
    Position.assign(Slots.size(), 0);
    for (std::size_t i = 0; i < Order.size(); ++i)
        Position[std::size_t(Order[i])] = int(i);
}

int TColourList::Index(int slot) const
{
    return int(Order.size()) - 1 - Position[std::size_t(slot)];
}

std::vector<int32_t> TColourList::Colours() const
{
    std::vector<int32_t> out;
    for (auto it = Order.rbegin(); it != Order.rend(); ++it)
        out.push_back(Slots[std::size_t(*it)].Rgb);
    return out;
}

std::vector<QString> TColourList::Names() const
{
    std::vector<QString> out;
    for (auto it = Order.rbegin(); it != Order.rend(); ++it) {
        const TSlot& s = Slots[std::size_t(*it)];
        // The lowest byte is red, so 0x0000FF is named "#FF0000".
        QString name = QString("#%1%2%3")
                           .arg(s.Rgb & 0xFF, 2, 16, QChar('0'))
                           .arg((s.Rgb >> 8) & 0xFF, 2, 16, QChar('0'))
                           .arg((s.Rgb >> 16) & 0xFF, 2, 16, QChar('0'))
                           .toUpper();
        if (s.Copy > 1)
            name += QString(" (%1)").arg(s.Copy);
        out.push_back(name);
    }
    return out;
}
