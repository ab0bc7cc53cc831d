#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/world.h"

namespace tw {
namespace {

glm::mat4 Trs(glm::vec3 p, glm::quat q, glm::vec3 s) {
    return glm::translate(glm::mat4(1.0f), p) * glm::mat4_cast(q) * glm::scale(glm::mat4(1.0f), s);
}

// World matrices and poses through a hierarchy, for roots (whose matrix is only made on request) and
// children, before and after moves of either.
TEST(TransformTest, WorldMatricesComposeTranslationRotationAndScale) {
    World world;
    GameObject* root = world.CreateGameObject("root");
    GameObject* child = world.CreateGameObject("child", root->transform());
    Transform* r = root->transform();
    Transform* c = child->transform();
    const glm::quat q1 = glm::normalize(glm::quat(0.9f, 0.1f, -0.3f, 0.2f));
    const glm::quat q2 = glm::normalize(glm::quat(0.5f, -0.5f, 0.4f, 0.1f));
    r->SetRotation(q1);
    r->SetPosition({1, 2, 3});
    r->SetLocalScale({2, 1, 0.5f});
    c->SetLocalPosition({0, 4, -1});
    c->SetLocalRotation(q2);
    c->SetLocalScale({1, 3, 1});
    EXPECT_EQ(c->position(), glm::vec3(r->localToWorldMatrix() * glm::vec4(0, 4, -1, 1)));
    EXPECT_EQ(r->position(), glm::vec3(1, 2, 3));
    EXPECT_EQ(r->localToWorldMatrix(), Trs({1, 2, 3}, r->localRotation(), {2, 1, 0.5f}));
    EXPECT_EQ(c->localToWorldMatrix(),
              r->localToWorldMatrix() * Trs({0, 4, -1}, c->localRotation(), {1, 3, 1}));

    r->SetPosition({-5, 0, 7});  // the root's matrix is stale until asked for, its child's too
    EXPECT_EQ(r->position(), glm::vec3(-5, 0, 7));
    EXPECT_EQ(r->rotation(), r->localRotation());
    EXPECT_EQ(c->localToWorldMatrix(), Trs({-5, 0, 7}, r->localRotation(), {2, 1, 0.5f}) *
                                           Trs({0, 4, -1}, c->localRotation(), {1, 3, 1}));
    const glm::vec3 p(0.25f, -1, 2);
    EXPECT_LT(glm::distance(c->InverseTransformPoint(c->TransformPoint(p)), p), 1e-4f);
}

}  // namespace
}  // namespace tw
