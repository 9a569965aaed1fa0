// A maker of live item views, which an item's look names by a factory key. The host
// keeps no factory: registering one only checks that the extension declared the kind.
#pragma once

namespace vorlane {

// The operations that make and update a view join this interface together with the view types
// of the main program, which draws live views; nothing in the engine calls a factory.
class ItemViewFactory {
public:
    virtual ~ItemViewFactory() = default;
};

} // namespace vorlane
