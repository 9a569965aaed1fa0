// Saved link files and web addresses on the live desktop.
#include "Hosting/Files/LiveLinkService.h"

#include "Platform/Storage/AtomicFile.h"

#include <QByteArray>
#include <QXmlStreamReader>

#include <exception>

namespace vorlane {

namespace {

// Walks one property-list XML document, keeping to the limits.
class PlistWalker {
public:
    PlistWalker(QXmlStreamReader& reader, const LinkFileLimits& limits)
        : reader_(reader), limits_(limits) {}

    // The "URL" string of the top-level dictionary; absent on any fault or other shape.
    std::optional<std::string> topLevelURL() {
        if (!nextElement() || reader_.name() != QLatin1String("plist")) {
            return std::nullopt;
        }
        if (!nextElement() || reader_.name() != QLatin1String("dict")) {
            return std::nullopt;
        }
        std::optional<std::string> url;
        if (!walkDict(1, &url)) {
            return std::nullopt;
        }
        // Nothing but the end of the plist element may follow.
        if (nextElement() || reader_.hasError()) {
            return std::nullopt;
        }
        return url;
    }

private:
    // Moves to the next start element inside the current element; false at its end or a fault.
    bool nextElement() {
        while (!reader_.atEnd()) {
            const auto token = reader_.readNext();
            if (token == QXmlStreamReader::StartElement) {
                return true;
            }
            if (token == QXmlStreamReader::EndElement || token == QXmlStreamReader::Invalid) {
                return false;
            }
        }
        return false;
    }

    bool countObject(std::size_t depth) {
        ++objects_;
        return objects_ <= limits_.maxObjects && depth <= limits_.maxDepth;
    }

    // At a <dict> start; reads to its end. With `url`, records its "URL" string value.
    bool walkDict(std::size_t depth, std::optional<std::string>* url) {
        if (!countObject(depth)) {
            return false;
        }
        while (nextElement()) {
            if (reader_.name() != QLatin1String("key")) {
                return false;
            }
            const QString key = reader_.readElementText();
            if (reader_.hasError() || !nextElement()) {
                return false;
            }
            std::optional<std::string> text;
            if (!walkValue(depth + 1, &text)) {
                return false;
            }
            if (url != nullptr && key == QLatin1String("URL")) {
                *url = text;
            }
        }
        return !reader_.hasError();
    }

    // At a value's start element; reads to its end. `text` receives a <string>'s content.
    bool walkValue(std::size_t depth, std::optional<std::string>* text) {
        const auto name = reader_.name();
        if (name == QLatin1String("dict")) {
            return walkDict(depth, nullptr);
        }
        if (!countObject(depth)) {
            return false;
        }
        if (name == QLatin1String("array")) {
            while (nextElement()) {
                if (!walkValue(depth + 1, nullptr)) {
                    return false;
                }
            }
            return !reader_.hasError();
        }
        if (name == QLatin1String("true") || name == QLatin1String("false")) {
            reader_.readElementText();
            return !reader_.hasError();
        }
        if (name == QLatin1String("string") || name == QLatin1String("integer") ||
            name == QLatin1String("real") || name == QLatin1String("date") ||
            name == QLatin1String("data")) {
            const bool isString = name == QLatin1String("string");
            const QString content = reader_.readElementText();
            if (reader_.hasError()) {
                return false;
            }
            if (isString && text != nullptr) {
                *text = content.toStdString();
            }
            return true;
        }
        return false;
    }

    QXmlStreamReader& reader_;
    const LinkFileLimits& limits_;
    std::size_t objects_ = 0;
};

std::optional<std::string> fromPropertyList(std::string_view bytes, const LinkFileLimits& limits) {
    QXmlStreamReader reader(
        QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size())));
    reader.setNamespaceProcessing(false);
    // Declared entities may not inflate a small file into a large document.
    reader.setEntityExpansionLimit(1024);
    PlistWalker walker(reader, limits);
    auto url = walker.topLevelURL();
    if (reader.hasError()) {
        return std::nullopt;
    }
    return url;
}

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// The "URL=" line of the "[InternetShortcut]" section; the first such line wins.
std::optional<std::string> fromInternetShortcut(std::string_view bytes) {
    bool inSection = false;
    std::size_t start = 0;
    while (start <= bytes.size()) {
        const auto end = bytes.find('\n', start);
        const auto line = trimmed(bytes.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (!line.empty() && line.front() == '[') {
            inSection = line == "[InternetShortcut]";
        } else if (inSection && line.size() > 4 && line.substr(0, 4) == "URL=") {
            const auto address = trimmed(line.substr(4));
            if (!address.empty()) {
                return std::string(address);
            }
        }
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> linkAddressFromBytes(std::string_view bytes,
                                                const LinkFileLimits& limits) {
    if (bytes.size() > limits.maxBytes) {
        return std::nullopt;
    }
    // A UTF-8 byte-order mark may open either form.
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        bytes.remove_prefix(3);
    }
    const auto firstVisible = trimmed(bytes.substr(0, 64));
    if (!firstVisible.empty() && firstVisible.front() == '<') {
        return fromPropertyList(bytes, limits);
    }
    return fromInternetShortcut(bytes);
}

LiveLinkService::LiveLinkService(DesktopOpener& opener, LinkFileLimits limits)
    : opener_(&opener), limits_(limits) {}

platform::Task<bool> LiveLinkService::open(std::string url) {
    return opener_->openURI(std::move(url));
}

std::optional<std::string> LiveLinkService::resolvedURL(const std::string& linkFilePath) const {
    try {
        const auto bytes = platform::readRegularFile(linkFilePath, limits_.maxBytes,
                                                     platform::SymbolicLinks::follow);
        if (!bytes) {
            return std::nullopt;
        }
        return linkAddressFromBytes(
            std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), limits_);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace vorlane
