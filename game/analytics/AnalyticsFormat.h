#pragma once
// Number rules of the analytics fields.
namespace Analytics::AnalyticsFormat {

// Level progress (0..1) in whole percent, rounded up: 0.421 -> 43, 1 -> 100. The progress is a
// float sum of 1 / (points - 1) steps and lands a hair above the true value (0.2 * 3 is
// 0.60000002), so a plain ceiling would say 61 for 60 % and 101 for a won level: a hundredth of a
// percent is forgiven first. Limited to 0..100; not-a-number counts as 0.
int ProgressPercent(float progress);

// Elapsed seconds, truncated; negative and not-a-number count as 0.
long WholeSeconds(double seconds);

} // namespace Analytics::AnalyticsFormat
