/*
 * Reads the missions of each dive site into SiteMissions and later ties them to the levels and
 * fish. The work has two stages: readMissions needs only its own document and reports problems on
 * the nodes, while linkMissions runs once levels and species are loaded and fills in the level
 * number and the species' display name. The field tables drive both the reading and the rows
 * missionsTables returns, so a range changed in a table changes in both.
 */
#include "content/data/Missions.h"

#include <algorithm>

#include "divelog/DiveRecord.h"

namespace content {
namespace {

using missions::Kind;
using missions::Mission;

// The fields every mission has, whatever its kind. The tables after this one hold one kind's
// number each, and readMission picks among them once the kind is known.
constexpr Field<Mission> kMissionFields[] = {
    {"id", &Mission::id, Length{1, missions::kMaxId},
     "letters, digits, '-' and '_', unique in its site: names its progress in the preferences"},
    {"reward", &Mission::reward, {0, 100000}, "coins paid once, when the mission is done"},
};
constexpr Field<Mission> kLandCountFields[] = {
    {"count", &Mission::count, {1, 1000}, "fish landed at the site, over any number of dives"},
};
constexpr Field<Mission> kLandOverFields[] = {
    {"kilograms", &Mission::kilograms, {0.1, 200}, "kg the landed fish must weigh more than"},
};
constexpr Field<Mission> kBottomTimeFields[] = {
    {"seconds", &Mission::seconds, {1, 600}, "seconds of bottom time in one completed dive"},
};
constexpr Field<Mission> kBreathKeptFields[] = {
    {"percent", &Mission::percent, {1, 100}, "% of the breath left on surfacing from the floor"},
};
constexpr Field<Mission> kPhotoFields[] = {
    {"metres", &Mission::metres, {0.5, 30}, "metres from the lens the species must be, at most"},
};

// The kinds that name a species, and each kind's own numbers.
bool namesSpecies(Kind k) {
    return k == Kind::LandSpecies || k == Kind::Photo;
}

// Builds the list for the error text: the first name opens with a quote alone, the later ones with
// a comma before it, so two names a and b give "a", "b".
std::string kindList() {
    std::string out;
    for (const missions::KindName& k : missions::kKindNames)
        out += (out.empty() ? "\"" : ", \"") + std::string(k.name) + "\"";
    return out;
}

// An empty id passes here, since all_of is true of an empty range; the least length of 1 in
// kMissionFields covers that case.
bool plainId(const std::string& id) {
    return std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
               c == '_';
    });
}

// Reads the shared fields, then the kind, then that kind's own number and species. A failed check
// does not stop the reading, so one mission can meet several checks before it is returned.
Mission readMission(const DataNode& n) {
    Mission m;
    readFields(n, m, kMissionFields);
    if (!plainId(m.id)) n.field("id").fail("must hold only letters, digits, '-' and '_'");
    const std::string kind = n.text("kind");
    const auto* found = std::find_if(std::begin(missions::kKindNames), std::end(missions::kKindNames),
                                     [&kind](const missions::KindName& k) { return kind == k.name; });
    if (found == std::end(missions::kKindNames)) {
        n.field("kind").fail("must be one of " + kindList());
        // Without a known kind there is no telling which number or species to read, so the mission
        // goes back with its kind at the default.
        return m;
    }
    m.kind = found->kind;
    switch (m.kind) {
        case Kind::LandCount:
            readFields(n, m, kLandCountFields);
            break;
        case Kind::LandOver:
            readFields(n, m, kLandOverFields);
            break;
        case Kind::BottomTime:
            readFields(n, m, kBottomTimeFields);
            break;
        case Kind::BreathKept:
            readFields(n, m, kBreathKeptFields);
            break;
        case Kind::Photo:
            readFields(n, m, kPhotoFields);
            break;
        // LandSpecies comes here because it has no number of its own, only a species. A new kind
        // that has a number needs a table, a case above and a row in missionsTables.
        default:
            break;
    }
    if (namesSpecies(m.kind)) {
        // Only the key is stored now; linkMissions turns it into the display name. Kinds without a
        // species keep the key empty, and linkMissions skips them by that.
        m.speciesKey = n.text("species");
        if (std::find(kSpeciesKeys.begin(), kSpeciesKeys.end(), m.speciesKey) == kSpeciesKeys.end())
            n.field("species").fail("must be one of the species: seaBass, orata, barracuda or amberjack");
    }
    return m;
}

}  // namespace

std::vector<TableInfo> missionsTables() {
    // The site's name and the length of its missions list are read without a Field table, so their
    // rows are written by hand here and must follow the limits readMissions uses.
    TableInfo lists{"missions.json", "sites[]", {}, std::nullopt};
    lists.fields = {
        lengthInfo("site", kTextLengthKind, 1, divelog::kMaxSiteName, "a site's name in levels.json"),
        lengthInfo("missions", kListLengthKind, missions::kFewestMissions, missions::kMostMissions,
                   "the site's missions, in the order the map lists them")};
    const std::string where = "sites[].missions[]";
    return {lists,
            describe("missions.json", where, kMissionFields),
            describe("missions.json", where, kLandCountFields, TableInfo::Only{"kind", "landCount"}),
            describe("missions.json", where, kLandOverFields, TableInfo::Only{"kind", "landOver"}),
            describe("missions.json", where, kBottomTimeFields, TableInfo::Only{"kind", "bottomTime"}),
            describe("missions.json", where, kBreathKeptFields, TableInfo::Only{"kind", "breathKept"}),
            describe("missions.json", where, kPhotoFields, TableInfo::Only{"kind", "photo"})};
}

std::vector<missions::SiteMissions> readMissions(const DataNode& root) {
    std::vector<missions::SiteMissions> sites;
    for (const DataNode& s : root.list("sites", 1000)) {
        missions::SiteMissions site;
        site.site = s.text("site", Length{1, divelog::kMaxSiteName});
        // The new site is not in the list yet, so it cannot match itself; a match means an earlier
        // entry has the same name.
        if (std::any_of(sites.begin(), sites.end(),
                        [&site](const missions::SiteMissions& other) { return other.site == site.site; }))
            s.field("site").fail("\"" + site.site + "\" has missions listed twice");
        const std::vector<DataNode> list = s.items("missions", missions::kMostMissions);
        // The upper limit is passed to items() above; this adds the lower one for a list that
        // holds something but too little.
        if (!list.empty() && list.size() < missions::kFewestMissions)
            s.field("missions")
                .fail("must hold " + std::to_string(missions::kFewestMissions) + " to " +
                      std::to_string(missions::kMostMissions) + " missions");
        for (const DataNode& n : list) {
            Mission m = readMission(n);
            // Ids are compared within this site only, so two sites may use the same id. The test
            // comes before the push, or the mission would find itself.
            if (std::any_of(site.missions.begin(), site.missions.end(),
                            [&m](const Mission& other) { return other.id == m.id; }))
                n.field("id").fail("\"" + m.id + "\" is the id of another mission of the site");
            site.missions.push_back(std::move(m));
        }
        sites.push_back(std::move(site));
    }
    return sites;
}

// Works on the sites in place and stops at the first problem, so after an error the sites before
// it are already filled in and the later ones are not. Use the result only when nullopt comes
// back.
std::optional<DataError> linkMissions(std::vector<missions::SiteMissions>& sites,
                                      const std::vector<LevelEntry>& levels, const SpeciesData& species,
                                      const std::string& file) {
    auto at = [](std::size_t i) { return "[" + std::to_string(i) + "]"; };
    for (std::size_t i = 0; i < sites.size(); ++i) {
        missions::SiteMissions& site = sites[i];
        // The names must match exactly, letter case included.
        const auto level = std::find_if(levels.begin(), levels.end(),
                                        [&site](const LevelEntry& l) { return l.name == site.site; });
        if (level == levels.end())
            return DataError{file, "sites" + at(i) + ".site",
                             "\"" + site.site + "\" is the name of no site of levels.json"};
        // Level numbers start at 1, so a match on the third entry of levels gives 2 + 1 = 3.
        site.level = static_cast<int>(level - levels.begin()) + 1;
        for (std::size_t k = 0; k < site.missions.size(); ++k) {
            Mission& m = site.missions[k];
            if (m.speciesKey.empty()) continue;
            // The position in kSpeciesKeys serves as the index into both siteFish and species, so
            // all three must keep the same order. A key that is not found gives the array's size,
            // which the next line keeps from being used as an index.
            const std::size_t s = static_cast<std::size_t>(
                std::find(kSpeciesKeys.begin(), kSpeciesKeys.end(), m.speciesKey) - kSpeciesKeys.begin());
            if (s >= kSpeciesKeys.size()) continue;  // refused by the reader already
            // A mission for a fish the site never draws could never be done.
            if (level->siteFish[s].count <= 0)
                return DataError{file, "sites" + at(i) + ".missions" + at(k) + ".species",
                                 "no " + m.speciesKey + " swims at " + site.site + " (its count is 0)"};
            m.species = species[s].fishName;
        }
    }
    return std::nullopt;
}

}  // namespace content
