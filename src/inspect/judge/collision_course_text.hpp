// What the report says of the collision courses: the motion and the horizon the search
// used, with the count of pairs, and the finding of a failed check.
#pragma once

#include <string>

#include "inspect/judge/collision_courses.hpp"

namespace korvane2::inspect {

// Summary lines: the horizon, the motion model and the number of pairs found.
std::string collision_course_lines(const CollisionCourses& courses);

// The finding's message: how many pairs, and when and how close the first one comes.
std::string collision_course_finding(const CollisionCourses& courses);

}  // namespace korvane2::inspect
