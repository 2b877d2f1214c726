// Glow: each texel's colour weighted by its own alpha.
//
// [VORN_BEGIN]
//function vertexMain : VSfunc
//function pixelMain : PSfunc
//config baseMaterial : solid
//float2 HalfPixelSize : HalfPixelSize;
// [VORN_END]

float2 HalfPixelSize;
sampler2D Source;

struct VS_OUTPUT
{
    float4 Position : POSITION;
    float2 TexCoord : TEXCOORD0;
};

VS_OUTPUT VSfunc(float4 Position : POSITION)
{
    VS_OUTPUT output;
    output.Position = Position;
    output.TexCoord = float2(Position.x * 0.5 + 0.5, 1 - (Position.y * 0.5 + 0.5)) + HalfPixelSize;
    return output;
}

float4 PSfunc(float2 texCoord : TEXCOORD0) : COLOR0
{
    float4 v = tex2D(Source, texCoord);
    return float4(v.a * v.rgb, 1);
}
