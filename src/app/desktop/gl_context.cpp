/*
 * Queries whichever context is current, so MakeCurrent must have succeeded first.
 */
#include "app/desktop/gl_context.h"

#include "app/desktop/gl_api.h"

namespace app::desktop {

std::string GlContext::Description() const {
    // glGetString can return null, which std::string cannot take.
    auto str = [](GLenum name) {
        const GLubyte* s = glGetString(name);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    return str(GL_RENDERER) + " | " + str(GL_VERSION);
}

}  // namespace app::desktop
