/*
 * Loads the game's data files into one GameData and describes their fields. kDataFiles drives it:
 * each row ties a file name to the reader that fills one member and to the function that lists its
 * tables. loadGameData parses and reads the rows in order, stops at the first error, and checks
 * the links between files only after the last one. readDataText takes the same path through
 * readParsed for a single text, without those link checks. rangesTable turns the collected tables
 * into Markdown, merging those that say the same.
 */
#include "content/data/GameData.h"

#include <algorithm>
#include <cstdlib>

#include "content/data/Links.h"
#include "content/data/Tips.h"

namespace content {
namespace {

// Every data file, in the order they are read, with its reader and its field tables.
struct DataFileReader {
    // Serves both as the file's name inside the data directory and as the name readDataText
    // matches exactly.
    const char* name;
    // A plain function pointer, so the lambdas in the table must not capture anything; what they
    // need comes in as arguments.
    void (*read)(const DataNode& root, GameData& into);
    std::vector<TableInfo> (*tables)();
};

// Stands in for files without field tables, so dataTables can call every row's function without
// testing for null.
std::vector<TableInfo> noTables() {
    return {};
}

// The order decides which problem is reported: a bad levels.json hides a bad shop.json until it is
// mended. No reader gets another file's data by itself; what spans files is checked at the end of
// loadGameData.
constexpr DataFileReader kDataFiles[] = {
    {"levels.json", [](const DataNode& root, GameData& d) { d.levels = readLevels(root); }, levelsTables},
    {"fish.json", [](const DataNode& root, GameData& d) { d.species = readSpecies(root); }, speciesTables},
    {"tips.json", [](const DataNode& root, GameData& d) { d.tips = readTips(root); }, noTables},
    {"equipment.json", [](const DataNode& root, GameData& d) { d.equipment = readEquipment(root); },
     equipmentTables},
    {"ads.json", [](const DataNode& root, GameData& d) { d.adUnits = readAds(root); }, noTables},
    {"stores.json", [](const DataNode& root, GameData& d) { d.stores = readStores(root); }, noTables},
    {"shop.json", [](const DataNode& root, GameData& d) { d.shop = readShop(root); }, shopTables},
    {"map.json", [](const DataNode& root, GameData& d) { d.markers = readMap(root); }, mapTables},
    {"missions.json", [](const DataNode& root, GameData& d) { d.missions = readMissions(root); },
     missionsTables},
};

std::string pathOf(const std::string& directory, const char* name) {
    return directory + "/" + name;
}

std::optional<DataError> readParsed(const DataFileReader& reader, const std::string& path, ParsedFile file,
                                    GameData& into) {
    // A file that could not be parsed is never handed to its reader, and the parser's own error is
    // passed on.
    if (file.error) return file.error;
    std::optional<DataError> error;
    // The root node points at this call's file and error, so a reader must copy out what it needs
    // and keep no node. On an error, into may be partly filled.
    reader.read(DataNode{&file.json, path, "", &error}, into);
    return error;
}

}  // namespace

std::string dataDirectory() {
    // A variable that is set but empty counts as unset, and the folder fixed at build time is
    // used.
    if (const char* dir = std::getenv("APNEA_DATA"); dir && *dir) return dir;
    return APNEA_DATA_DIR;
}

std::vector<std::string> dataFileNames() {
    std::vector<std::string> names;
    for (const DataFileReader& reader : kDataFiles)
        names.emplace_back(reader.name);
    return names;
}

std::vector<TableInfo> dataTables() {
    std::vector<TableInfo> all;
    for (const DataFileReader& reader : kDataFiles)
        for (TableInfo& t : reader.tables())
            all.push_back(std::move(t));
    return all;
}

std::optional<DataError> readDataText(const std::string& name, std::string_view text, GameData& into) {
    for (const DataFileReader& reader : kDataFiles)
        if (name == reader.name) return readParsed(reader, name, parseText(name, text), into);
    return DataError{name, "", "is not one of the game's data files"};
}

std::string rangesTable() {
    // Tables that say the same of the same file (every equipment slot's items) share a row.
    struct Group {
        std::string file, where;
        const TableInfo* table;
    };
    // Groups point into tables, which therefore has to outlive them and stay unchanged; being
    // const, it cannot be resized under them.
    std::vector<Group> groups;
    const std::vector<TableInfo> tables = dataTables();
    // Leaves out the objects a table describes, since those are what gets joined. The field counts
    // are compared first, which keeps the index valid in both lists.
    auto same = [](const TableInfo& a, const TableInfo& b) {
        if (a.file != b.file || a.fields.size() != b.fields.size()) return false;
        for (std::size_t i = 0; i < a.fields.size(); ++i) {
            const FieldInfo &x = a.fields[i], &y = b.fields[i];
            if (x.key != y.key || x.kind != y.kind || x.doc != y.doc ||
                x.range.has_value() != y.range.has_value() ||
                (x.range && (x.range->min != y.range->min || x.range->max != y.range->max)))
                return false;
        }
        return true;
    };
    for (const TableInfo& t : tables) {
        auto it =
            std::find_if(groups.begin(), groups.end(), [&](const Group& g) { return same(*g.table, t); });
        if (it == groups.end()) {
            groups.push_back({t.file, t.objects(), &t});
        } else {
            // The items of all five slots share one field table and so end in one group, while a
            // speargun's model, with its rubbers, keeps its own.
            it->where += ", " + t.objects();
        }
    }
    std::string out = "| file | objects | field | kind | range | meaning |\n|---|---|---|---|---|---|\n";
    for (const Group& g : groups)
        for (const FieldInfo& f : g.table->fields) {
            // Fields without a range, such as colours, get no row.
            if (!f.range) continue;
            out += "| " + g.file + " | " + g.where + " | `" + f.key + "` | " + f.kind + " | " +
                   numberText(f.range->min) + " to " + numberText(f.range->max) + " | " + f.doc + " |\n";
        }
    return out;
}

LoadedData loadGameData(const std::string& directory) {
    LoadedData out;
    for (const DataFileReader& reader : kDataFiles) {
        const std::string path = pathOf(directory, reader.name);
        // Each round overwrites the error, so the return has to follow at once or the next file
        // would wipe it.
        out.error = readParsed(reader, path, parseFile(path), out.data);
        if (out.error) return out;
    }
    // Only once every file is read can the links between them be checked.
    GameData& d = out.data;
    // The paths only name files in messages, but their order matters: shop, equipment, map,
    // levels.
    out.error = checkLinks(d.shop, d.equipment, d.markers, d.levels.size(),
                           {pathOf(directory, "shop.json"), pathOf(directory, "equipment.json"),
                            pathOf(directory, "map.json"), pathOf(directory, "levels.json")});
    if (!out.error)
        out.error = linkMissions(d.missions, d.levels, d.species, pathOf(directory, "missions.json"));
    return out;
}

}  // namespace content
