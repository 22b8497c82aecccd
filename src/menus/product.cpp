/*
 * Registers the shop's price component, so that level data can set price.
 */
#include "menus/product.h"

#include "platform/reflection/reflect.h"

namespace fennec {
namespace {

const bool kRegistered =
    RegisterComponent<product>("product", [](auto& t) { t.Field("price", &product::price); });

}  // namespace
}  // namespace fennec
