// The chart library's point types: data points (PointT<double>) and float screen points.
#pragma once

template <class T>
struct PointT {
  T x{};
  T y{};
  bool operator==(const PointT&) const = default;
};

using PointF = PointT<float>;
