// Property lists through Qt's XML stream reader.
#include "Platform/Text/PropertyList.h"

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>

namespace vorlane::platform {

namespace {

// Walks one property-list XML document, keeping to the limits.
class PlistWalker {
public:
    PlistWalker(QXmlStreamReader& reader, const QString& key, const PropertyListLimits& limits)
        : reader_(reader), key_(key), limits_(limits) {}

    // The key's string in the top-level dictionary; absent on any fault or other shape.
    std::optional<std::string> topLevelString() {
        if (!nextElement() || reader_.name() != QLatin1String("plist")) {
            return std::nullopt;
        }
        if (!nextElement() || reader_.name() != QLatin1String("dict")) {
            return std::nullopt;
        }
        std::optional<std::string> value;
        if (!walkDict(1, &value)) {
            return std::nullopt;
        }
        // Nothing but the end of the plist element may follow.
        if (nextElement() || reader_.hasError()) {
            return std::nullopt;
        }
        return value;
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

    // At a <dict> start; reads to its end. With `found`, records the key's string value.
    bool walkDict(std::size_t depth, std::optional<std::string>* found) {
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
            if (found != nullptr && key == key_) {
                *found = text;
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
    const QString& key_;
    const PropertyListLimits& limits_;
    std::size_t objects_ = 0;
};

} // namespace

std::optional<std::string> propertyListTopLevelString(std::string_view xml, std::string_view key,
                                                      const PropertyListLimits& limits) {
    QXmlStreamReader reader(
        QByteArray::fromRawData(xml.data(), static_cast<qsizetype>(xml.size())));
    reader.setNamespaceProcessing(false);
    // Declared entities may not inflate a small file into a large document.
    reader.setEntityExpansionLimit(1024);
    const QString wanted = QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size()));
    PlistWalker walker(reader, wanted, limits);
    auto value = walker.topLevelString();
    if (reader.hasError()) {
        return std::nullopt;
    }
    return value;
}

} // namespace vorlane::platform
