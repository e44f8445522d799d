// Every relative link and picture in the README and docs/ points at a file of the repository: the
// documents are read in a clone, where a broken link is a dead end for the reader.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// parent_path() drops the last component of the build's source directory. A trailing slash in the
// macro would make it drop only the slash and leave the root one level too deep.
const fs::path kRoot = fs::path(APNEA_SOURCE_DIR).parent_path();

// A file that cannot be opened reads as an empty string, and so yields no links or headings.
std::string readFile(const fs::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Markdown links and pictures, `[text](target)` and `![alt](target)`, and HTML `<img src="target">`;
// code blocks are left out, since their text is commands, not links.
std::vector<std::string> linkTargets(const std::string& text) {
    std::string prose;
    bool inCode = false;
    for (std::size_t at = 0; at < text.size();) {
        // find() returns npos on a last line without a newline; min() turns that into the text's
        // end, and the step past it then ends the loop.
        const std::size_t end = std::min(text.find('\n', at), text.size());
        const std::string line = text.substr(at, end - at);
        // Only a fence at the very start of a line toggles the state, and the fence line itself is
        // never added to the prose.
        if (line.rfind("```", 0) == 0)
            inCode = !inCode;
        else if (!inCode)
            prose += line + '\n';
        at = end + 1;
    }
    std::vector<std::string> targets;
    // The target is captured up to the closing bracket and may hold no white space:
    // "](docs/A.md#part)" gives "docs/A.md#part". The "re" delimiter is needed because the image
    // pattern itself contains )", which would end a plain raw string.
    static const std::regex markdown(R"re(\]\(([^)\s]+)\))re"), image(R"re(<img[^>]*\ssrc="([^"]+)")re");
    // One pattern runs over the whole prose before the other, so Markdown targets come first and
    // HTML images last, whatever their order in the text.
    for (const auto* pattern : {&markdown, &image})
        for (std::sregex_iterator it(prose.begin(), prose.end(), *pattern), done; it != done; ++it)
            targets.push_back((*it)[1].str());
    return targets;
}

// rfind(prefix, 0) can match only at position 0, which makes it a case-sensitive starts-with test.
bool isExternal(const std::string& target) {
    return target.rfind("http://", 0) == 0 || target.rfind("https://", 0) == 0 ||
           target.rfind("mailto:", 0) == 0;
}

// Takes the README and the Markdown files directly inside docs; directory_iterator does not
// descend into subfolders and throws if docs is absent.
std::vector<fs::path> documents() {
    std::vector<fs::path> files{kRoot / "README.md"};
    for (const auto& entry : fs::directory_iterator(kRoot / "docs"))
        if (entry.path().extension() == ".md") files.push_back(entry.path());
    return files;
}

TEST(DocumentLinks, FindsLinksPicturesAndSkipsCode) {
    const auto targets = linkTargets(
        "See [a](docs/A.md#part) and ![p](p.png).\n"
        "<img src=\"q.png\" width=\"3\">\n```\n[not](a link.md)\n```\n");
    EXPECT_EQ(targets, (std::vector<std::string>{"docs/A.md#part", "p.png", "q.png"}));
}

TEST(DocumentLinks, EveryRelativeLinkAndPictureExists) {
    for (const fs::path& doc : documents()) {
        for (std::string target : linkTargets(readFile(doc))) {
            // Links into the same document name no file; the section test below covers them.
            if (isExternal(target) || target.rfind('#', 0) == 0) continue;
            // Without a '#', find() gives npos and substr() keeps the whole target.
            target = target.substr(0, target.find('#'));
            // Links are relative to their document's folder. Normalising folds "docs/../README.md"
            // into "README.md", and without it a link climbing out through ".." would still begin
            // with the root and pass the second check.
            const fs::path resolved = (doc.parent_path() / target).lexically_normal();
            EXPECT_TRUE(fs::exists(resolved))
                << doc.filename().string() << " links to " << target << ", which is not there";
            EXPECT_EQ(resolved.string().rfind(kRoot.string(), 0), 0u)
                << doc.filename().string() << " links outside the repository: " << target;
        }
    }
}

// Every "#section" link, within a document or into another, names a heading that document has.
TEST(DocumentLinks, EverySectionLinkNamesAHeading) {
    auto anchorsOf = [](const std::string& text) {
        std::vector<std::string> anchors;
        bool inCode = false;
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t end = std::min(text.find('\n', at), text.size());
            const std::string line = text.substr(at, end - at);
            at = end + 1;
            // A closing fence switches the state off and falls through to the heading check, which
            // rejects it because it does not start with '#'.
            if (line.rfind("```", 0) == 0) inCode = !inCode;
            if (inCode || line.rfind('#', 0) != 0) continue;
            // Skips the '#' marks whatever the heading's level, so "## Sea Floor" leaves "Sea
            // Floor" and ends as "sea-floor".
            std::string title = line.substr(line.find(' ') + 1), anchor;
            // GitHub's rule: lower case, spaces to hyphens, punctuation dropped.
            for (unsigned char c : title) {
                // Bytes from 0x80 up are kept so that UTF-8 letters survive. The unsigned char
                // matters here: a negative value passed to isalnum() or tolower() is undefined.
                if (std::isalnum(c) || c == '-' || c == '_' || c >= 0x80)
                    anchor += char(std::tolower(c));
                else if (c == ' ')
                    anchor += '-';
            }
            anchors.push_back(anchor);
        }
        return anchors;
    };
    for (const fs::path& doc : documents()) {
        for (const std::string& target : linkTargets(readFile(doc))) {
            const auto hash = target.find('#');
            if (isExternal(target) || hash == std::string::npos) continue;
            const fs::path file =
                hash == 0 ? doc : (doc.parent_path() / target.substr(0, hash)).lexically_normal();
            // A missing file is reported by the test above, and only Markdown files have headings
            // to look for.
            if (file.extension() != ".md" || !fs::exists(file)) continue;
            const auto anchors = anchorsOf(readFile(file));
            EXPECT_TRUE(std::find(anchors.begin(), anchors.end(), target.substr(hash + 1)) != anchors.end())
                << doc.filename().string() << " links to " << target << ", a section that is not there";
        }
    }
}

}  // namespace
