# The parameter file of the benchmark runs: one ring of N30 bodies (Ctilt 0.3, okf0 0.9,
# EPS 1e-10, Incl 0.1), written to standard output. Sourced by the scripts of bench/.
#
#   parameter_file N30 >Korvane2.dat
parameter_file() {  # N30
  local rows=(
    "NRing|1|12" "N30|$1|12" "Mstr|2.0D30|11" "Fcen|0.999|11" "R1au|1.0|11" "Ecc|0.1|11"
    "dRr|0.5|11" "FN3|1.0|11" "okf0|0.9|11" "Ctilt|0.3|11" "EPS|1.0D-10|11" "Irot|0|12"
    "Itab|0|12" "Incl|0.1|11" "Rho|2000.0|11" "Phead|0.0|11" "fnIni|ring.ini|-12" "Ntail|0|12")
  local row label value width
  for row in "${rows[@]}"; do
    IFS='|' read -r label value width <<<"$row"
    if [ "$width" -lt 0 ]; then printf '%-59s%-12s\r\n' "$label" "$value"
    else printf "%-59s%${width}s\r\n" "$label" "$value"; fi
  done
}
