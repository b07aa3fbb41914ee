/*
 * Supplies display texts as Qt strings, building a new list on each call. A text's position in its
 * list is the stored value it stands for, so the order is tied to the library files: inserting or
 * moving an entry would relabel existing symbols.
 */
#include "library/SymbolLists.h"

#include "library/Cp1251.h"

namespace {

QStringList FromUtf8(std::initializer_list<const char*> items)
{
    QStringList list;
    for (const char* item : items)
        list << QString::fromUtf8(item);
    return list;
}

}  // namespace

QStringList SymbolKindNames()
{
    return FromUtf8({"Фон", "Обозначение", "Линия"});
}

QStringList SymbolGroupNames()
{
    // Counted from 0: Group 7 reads "гідрографія".
    return FromUtf8({
        "інші",
        "геодезичні пункти",
        "будівлі, будинки та їх частини",
        "культового, культурного та соціального призначення",
        "промисловості, комунальні та сільського виробництва",
        "залізниці та залізничні споруди",
        "автомобільні та ґрунтові дороги, стежки",
        "гідрографія",
        "гідротехнічні, водного транспорту і водопостачання",
        "мости, шляхопроводи та переправи",
        "рельєф",
        "рослинність",
        "ґрунти та мікроформи земної поверхні",
        "болота та солончаки",
        "огорожі",
        "кордони та межі",
    });
}

QStringList BrushStyleNames()
{
    return FromUtf8({"без заливки", "сплошная", "горизонтальная", "вертикальная", "с лева на право", "с права на лево",
                     "клетка", "наклонная клетка"});
}

QString SymbolNameText(const TGisSymbol& symbol)
{
    // The size goes along because a full name has no closing zero to stop at. The bytes pass
    // through UTF-8 on their way to QString.
    return QString::fromStdString(Cp1251ToUtf8(symbol.Name, sizeof symbol.Name));
}
